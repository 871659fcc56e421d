#pragma once

// main() for widget tests: headless unless the caller chose a platform (QT_QPA_PLATFORM=xcb
// shows the windows), and a QApplication for the test object.

#include <QApplication>
#include <QtTest>

namespace TestSupport {

// Sets QT_QPA_PLATFORM=offscreen when it is not set; before the QApplication exists.
void useOffscreenUnlessSet();

} // namespace TestSupport

#define TALOREN_WIDGET_TEST_MAIN(TestObject)                                                       \
    int main(int argc, char** argv) {                                                              \
        TestSupport::useOffscreenUnlessSet();                                                      \
        QApplication application(argc, argv);                                                      \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
