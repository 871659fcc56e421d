// The Qt desktop adapter: the user's number marks, the busy pointer, the message box and the
// end of the program.

#include "tests/support/modal_watchdog.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/qt_desktop.h"

#include <QCursor>
#include <QTimer>

using TestSupport::ModalWatchdog;

class TestQtDesktop : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void numberFormat_data();
    void numberFormat();
    void busyPointer();
    void busyPointerLeavesOtherPointersAlone();
    void messageBox();
    void endProgramLeavesTheEventLoopAndHidesEveryWindow();
};

void TestQtDesktop::cleanup() {
    QLocale::setDefault(QLocale::c());
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TestQtDesktop::numberFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("decimal");
    QTest::addColumn<QByteArray>("group");
    QTest::newRow("C") << "C" << QByteArray(".") << QByteArray(",");
    QTest::newRow("en_US") << "en_US" << QByteArray(".") << QByteArray(",");
    QTest::newRow("de_DE: comma decimal mark") << "de_DE" << QByteArray(",") << QByteArray(".");
    QTest::newRow("fr_FR: narrow no-break space groups, as UTF-8")
        << "fr_FR" << QByteArray(",") << QByteArray("\xE2\x80\xAF");
    QTest::newRow("de_CH: apostrophe U+2019 groups")
        << "de_CH" << QByteArray(".") << QByteArray("\xE2\x80\x99");
}

void TestQtDesktop::numberFormat() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, decimal);
    QFETCH(QByteArray, group);
    Gui::QtDesktop desktop;
    const NumberText::NumberFormat before = desktop.numberFormat();

    // Read afresh on every call: a locale set meanwhile counts at once.
    QLocale::setDefault(QLocale(locale));
    const NumberText::NumberFormat marks = desktop.numberFormat();

    QCOMPARE(QByteArray::fromStdString(marks.decimal), decimal);
    QCOMPARE(QByteArray::fromStdString(marks.group), group);
    QCOMPARE(QByteArray::fromStdString(before.decimal), QByteArray(".")); // the test's C locale
}

void TestQtDesktop::busyPointer() {
    Gui::QtDesktop desktop;
    desktop.setBusyPointer(true);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    desktop.setBusyPointer(true); // still busy, not busier
    desktop.setBusyPointer(false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestQtDesktop::busyPointerLeavesOtherPointersAlone() {
    Gui::QtDesktop desktop;
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    desktop.setBusyPointer(false); // was never busy
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);

    desktop.setBusyPointer(true);
    desktop.setBusyPointer(false);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
}

void TestQtDesktop::messageBox() {
    QWidget owner;
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    ModalWatchdog watchdog; // plays the user who reads the box and presses OK
    Gui::QtDesktop desktop;

    desktop.showMessage("Please Enter a numeric value between 10 and 500");

    // It returned only once the box had been answered.
    QCOMPARE(watchdog.closed().size(), 1);
    const TestSupport::ClosedModal& box = watchdog.closed().front();
    QCOMPARE(box.title, QStringLiteral("Taloren Morvane"));
    QCOMPARE(box.text, QStringLiteral("Please Enter a numeric value between 10 and 500"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    // The keyboard goes back to the window the box was shown over.
    QTRY_VERIFY(owner.isActiveWindow());
}

void TestQtDesktop::endProgramLeavesTheEventLoopAndHidesEveryWindow() {
    QWidget shown;
    shown.show();
    QWidget hidden;
    hidden.show();
    hidden.hide();
    Gui::QtDesktop desktop;

    QTimer failSafe;
    failSafe.setSingleShot(true);
    connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failSafe.start(5000);
    QTimer::singleShot(0, &shown, [&desktop] { desktop.endProgram(); });

    const int result = QApplication::exec();
    failSafe.stop();

    QCOMPARE(result, 0);
    QVERIFY(!shown.isVisible());
    QVERIFY(!hidden.isVisible());
}

TALOREN_WIDGET_TEST_MAIN(TestQtDesktop)
#include "tst_qt_desktop.moc"
