// The Qt desktop adapter: the user's number marks, the busy pointer, the message box and the
// end of the program.

#include "tests/support/modal_watchdog.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/qt_desktop.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHash>
#include <QTimer>
#include <initializer_list>

using TestSupport::ModalWatchdog;

namespace {

class RefusesToClose final : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Counts the events of a kind that reach any of the watched windows.
class EventCounter final : public QObject {
public:
    explicit EventCounter(std::initializer_list<QWidget*> windows) {
        for (QWidget* window : windows)
            window->installEventFilter(this);
    }
    int count(QEvent::Type type) const { return counts_.value(type); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        ++counts_[event->type()];
        return false;
    }

private:
    QHash<QEvent::Type, int> counts_;
};

} // namespace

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

    // First a locale with the other decimal mark, so that the row's marks can only come from
    // reading the locale afresh: a locale set meanwhile counts at once.
    const bool commaRow = decimal == ",";
    QLocale::setDefault(QLocale(commaRow ? "en_US" : "de_DE"));
    const NumberText::NumberFormat before = desktop.numberFormat();
    QCOMPARE(QByteArray::fromStdString(before.decimal), QByteArray(commaRow ? "." : ","));
    QCOMPARE(QByteArray::fromStdString(before.group), QByteArray(commaRow ? "," : "."));

    QLocale::setDefault(QLocale(locale));
    const NumberText::NumberFormat marks = desktop.numberFormat();
    QCOMPARE(QByteArray::fromStdString(marks.decimal), decimal);
    QCOMPARE(QByteArray::fromStdString(marks.group), group);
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
    // A window that refuses to close, as a main window blocked by its dialog does.
    RefusesToClose refusing;
    refusing.show();
    // A dialog hidden earlier, as About and Print are between their showings.
    QWidget hidden;
    hidden.show();
    hidden.hide();
    QVERIFY(QTest::qWaitForWindowExposed(&refusing));
    const EventCounter events({&shown, &refusing, &hidden});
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
    QVERIFY(!refusing.isVisible());
    // Every window goes without a close event that could veto it, and none comes back.
    QCOMPARE(events.count(QEvent::Close), 0);
    QCOMPARE(events.count(QEvent::Show), 0);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

TALOREN_WIDGET_TEST_MAIN(TestQtDesktop)
#include "tst_qt_desktop.moc"
