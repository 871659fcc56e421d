#include "tests/support/recording_printer.h"
#include "ui/desktop/desktop.h"
#include "ui/windows/frm_print.h"
#include "ui/windows/print_host.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace Gui;
using namespace Printing;
using namespace TestSupport;

namespace {

// The main window and the desktop as the dialog sees them; every call is logged in one log, in
// order, and message boxes return at once.
class FakeHost final : public Gui::PrintHost, public Gui::Desktop {
public:
    explicit FakeHost(RecordingPrinterList& printers) : printers_(printers) {}

    void PrintRecipe(std::uint8_t numCopies) override {
        log << QString("print %1 on %2")
                   .arg(numCopies)
                   .arg(QString::fromStdString(printers_.current().deviceName()));
        readyAtPrint << (printers_.current().preparations() > 0);
        if (printHandlesEvents) {
            // As the print does between copies: the events due are handled, the user's aside.
            QCoreApplication::processEvents();
        }
        if (queueStopped) {
            showMessage("the queue is stopped");
        }
    }
    void preparePrint() override {
        preparedOn << QString::fromStdString(printers_.current().deviceName());
    }
    void setMainEnabled(bool enabled) override {
        mainEnabled = enabled;
        log << (enabled ? "main enabled" : "main disabled");
    }
    void showMessage(const std::string& prompt) override {
        log << "message: " + QString::fromStdString(prompt);
        if (messagesWait) {
            // As a modal message box does: the events due meanwhile are handled in its loop.
            QTest::qWait(50);
        }
    }
    NumberText::NumberFormat numberFormat() const override { return {".", ","}; }
    void beep() override { log << "beep"; }
    void setBusyPointer(bool busy) override { log << (busy ? "busy" : "normal"); }
    void endProgram() override { log << "end"; }

    QStringList log;
    bool mainEnabled = true;
    bool messagesWait = false;
    bool queueStopped = false; // every print ends with a message
    bool printHandlesEvents = false;
    QStringList preparedOn;   // the current printer at each preparePrint
    QList<bool> readyAtPrint; // whether the printer had been prepared, at each print

private:
    RecordingPrinterList& printers_;
};

using Log = QStringList;

} // namespace

class TestFrmPrint : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsDesigned();
    void controlsAsDesigned();
    void controlsAsDesigned_data();
    void tabGoesRoundTheFourControls();
    void eachShowingResetsCopiesAndRefillsTheList();
    void chosenPrinterStaysCurrentAfterCancel();
    void currentPrinterMissingFromTheListSelectsNothing();
    void copiesFieldTakesOnlyDigitsAndBackspace();
    void copiesFieldTakesOnlyDigitsAndBackspace_data();
    void editingKeysWithoutACharacterStillWork();
    void printHandsTheCopiesOn();
    void printHandsTheCopiesOn_data();
    void pastedCopiesAreReadByTheirLeadingNumber();
    void pastedCopiesAreReadByTheirLeadingNumber_data();
    void tooManyCopiesKeepTheDialogOpen();
    void tooManyCopiesKeepTheDialogOpen_data();
    void noPrinterInstalled();
    void keysPressTheButtons();
    void keysPressTheButtons_data();
    void listFocusRefillsTheList();
    void eachShowingStartsOnThePrinterList();
    void eachShowingStartsOnThePrinterList_data();
    void activateComesFirstOnEveryShowing();
    void activateComesFirstOnEveryShowing_data();
    void noPrinterGivesOneMessagePerShowing();
    void noPrinterGivesOneMessagePerShowing_data();
    void destroyingTheDialogEnablesTheMainWindow();
    void printerIsMadeReadyWhileTheDialogShows();
    void printerIsMadeReadyWhileTheDialogShows_data();
    void printBeforeTheIdleTimePrintsAsChosen();
    void printBeforeTheIdleTimePrintsAsChosen_data();

private:
    void showDialog();
    void useOwnerWindow();
    void pressKeys(const QString& keys);
    bool listHasFocus() const;
    void noteReads();
    void typeCopies(const QString& keys);
    QComboBox* combo() const { return dialog->findChild<QComboBox*>("cmbPrinter"); }
    QLineEdit* copies() const { return dialog->findChild<QLineEdit*>("txtCopies"); }
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(name); }
    QStringList entries() const;

    std::unique_ptr<RecordingPrinterList> printers;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<FrmPrint> dialog;
};

void TestFrmPrint::init() {
    printers = std::make_unique<RecordingPrinterList>(
        std::vector<std::string>{"alpha", "beta", "gamma"}, 1);
    host = std::make_unique<FakeHost>(*printers);
    dialog = std::make_unique<FrmPrint>(*host, *host, *printers);
}

void TestFrmPrint::cleanup() {
    dialog.reset();
    owner.reset();
    host.reset();
    printers.reset();
}

void TestFrmPrint::showDialog() {
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCoreApplication::processEvents(); // the dialog's Activate
}

// The dialog made again over a window standing in for the main window, which takes the keyboard
// back whenever the dialog is hidden, as in the program: the next showing is a fresh activation.
void TestFrmPrint::useOwnerWindow() {
    dialog.reset();
    owner = std::make_unique<QWidget>();
    owner->resize(400, 300);
    owner->show();
    QVERIFY(QTest::qWaitForWindowActive(owner.get()));
    dialog = std::make_unique<FrmPrint>(*host, *host, *printers, owner.get());
}

// Keys to whatever has the focus, written as "Tab 5 Backtab Esc Enter click:cmdCancel": Tab,
// Shift+Tab, Escape, Enter and Down by name, a click on a control by its name, anything else typed.
void TestFrmPrint::pressKeys(const QString& keys) {
    const QMap<QString, Qt::Key> named{{"Tab", Qt::Key_Tab},
                                       {"Backtab", Qt::Key_Backtab},
                                       {"Esc", Qt::Key_Escape},
                                       {"Enter", Qt::Key_Return},
                                       {"Down", Qt::Key_Down}};
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        if (key.startsWith("click:")) {
            QTest::mouseClick(dialog->findChild<QWidget*>(key.mid(6)), Qt::LeftButton);
            continue;
        }
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(key));
        if (named.contains(key))
            QTest::keyClick(focus, named.value(key));
        else
            QTest::keyClicks(focus, key);
    }
}

// The printer list holds the focus, also when its edit part reports it.
bool TestFrmPrint::listHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == combo() || focus->parentWidget() == combo());
}

// Each reading of the printers goes into the log with what the dialog shows meanwhile.
void TestFrmPrint::noteReads() {
    printers->onRead([this] {
        host->log << QString("read; copies %1%2")
                         .arg(copies()->text(), dialog->isVisible() ? "" : "; hidden");
    });
}

// Empties the copies field and types the keys into it.
void TestFrmPrint::typeCopies(const QString& keys) {
    copies()->setFocus();
    copies()->selectAll();
    QTest::keyClick(copies(), Qt::Key_Backspace);
    QTest::keyClicks(copies(), keys);
}

QStringList TestFrmPrint::entries() const {
    QStringList names;
    for (int i = 0; i < combo()->count(); ++i) {
        names << combo()->itemText(i);
    }
    return names;
}

void TestFrmPrint::windowAsDesigned() {
    QCOMPARE(dialog->objectName(), QString("frmPrint"));
    QCOMPARE(dialog->windowTitle(), QString("Print Buffer Recipe"));
    // Client area 4515 x 1125 twips, fixed.
    QCOMPARE(dialog->size(), QSize(301, 75));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // What its frame asks of the window manager is checked under a real one
    // (tst_window_manager). A system menu alone never reaches an X11 window manager's hints,
    // so its absence is checked here.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(button("cmdPrint")->isDefault());
    QVERIFY(!button("cmdCancel")->isDefault());
}

void TestFrmPrint::controlsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::newRow("lblPrinterName") << "lblPrinterName" << QRect(-60, 225, 975, 255) << "Printer";
    QTest::newRow("cmbPrinter") << "cmbPrinter" << QRect(1020, 165, 3315, 315) << "";
    QTest::newRow("lblCopies") << "lblCopies" << QRect(300, 660, 615, 255) << "Copies";
    QTest::newRow("txtCopies") << "txtCopies" << QRect(1020, 600, 615, 315) << "1";
    QTest::newRow("cmdCancel") << "cmdCancel" << QRect(2160, 600, 1035, 375) << "Cancel";
    QTest::newRow("cmdPrint") << "cmdPrint" << QRect(3300, 600, 1035, 375) << "Print";
}

void TestFrmPrint::controlsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    auto* control = dialog->findChild<QWidget*>(name);
    QVERIFY(control);
    const QRect g = control->geometry();
    QCOMPARE(QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15), twips);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QVERIFY(label->alignment() & Qt::AlignRight);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Both labels end at 915, just left of their fields.
        QCOMPARE((g.x() + g.width()) * 15, 915);
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(field->text(), text);
        QVERIFY(field->alignment() & Qt::AlignRight);
        QCOMPARE(field->maxLength(), 3);
    } else if (auto* push = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(push->text(), text);
    } else {
        QVERIFY(qobject_cast<QComboBox*>(control)->isEditable());
    }
}

void TestFrmPrint::tabGoesRoundTheFourControls() {
    showDialog();
    combo()->setFocus(Qt::ActiveWindowFocusReason);
    const QStringList expected{"txtCopies", "cmdCancel", "cmdPrint", "cmbPrinter", "txtCopies"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The combo's edit part has the combo as its focus proxy.
        visited << (qobject_cast<QLineEdit*>(focus) && focus->parentWidget() == combo()
                        ? combo()->objectName()
                        : focus->objectName());
    }
    QCOMPARE(visited, expected);
}

void TestFrmPrint::eachShowingResetsCopiesAndRefillsTheList() {
    showDialog();
    QCOMPARE(entries(), (QStringList{"alpha", "beta", "gamma"}));
    QCOMPARE(combo()->currentIndex(), 1);
    QCOMPARE(copies()->text(), QString("1"));
    QVERIFY(!host->mainEnabled);
    // Selecting the current printer's entry makes it current once more: at Activate, and at the
    // list's GotFocus that comes with the showing.
    QCOMPARE(printers->madeCurrent(), (std::vector<int>{1, 1}));

    typeCopies("5");
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QVERIFY(host->mainEnabled);

    printers->setInstalled({"alpha", "aleph", "beta", "gamma"});
    showDialog();
    QCOMPARE(copies()->text(), QString("1"));
    QCOMPARE(entries(), (QStringList{"alpha", "aleph", "beta", "gamma"}));
    QCOMPARE(combo()->currentIndex(), 2);
    QCOMPARE(printers->current().deviceName(), std::string("beta"));
    QVERIFY(!host->mainEnabled);
}

void TestFrmPrint::chosenPrinterStaysCurrentAfterCancel() {
    showDialog();
    combo()->setFocus();
    QTest::keyClick(combo(), Qt::Key_Down); // from beta to gamma, as the user does
    QCOMPARE(printers->current().deviceName(), std::string("gamma"));
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);

    QCOMPARE(host->log, (Log{"main disabled", "main enabled"})); // nothing printed
    QCOMPARE(printers->current().deviceName(), std::string("gamma"));
    showDialog();
    QCOMPARE(combo()->currentIndex(), 2);
    QTest::mouseClick(button("cmdPrint"), Qt::LeftButton);
    QCOMPARE(host->log.at(host->log.size() - 2), "print 1 on gamma");
}

void TestFrmPrint::currentPrinterMissingFromTheListSelectsNothing() {
    cleanup();
    printers =
        std::make_unique<RecordingPrinterList>(std::vector<std::string>{"alpha", "beta"}, -1);
    host = std::make_unique<FakeHost>(*printers);
    dialog = std::make_unique<FrmPrint>(*host, *host, *printers);
    showDialog();
    QCOMPARE(entries(), (QStringList{"alpha", "beta"}));
    QCOMPARE(combo()->currentIndex(), -1);
    QVERIFY(printers->madeCurrent().empty());
}

void TestFrmPrint::copiesFieldTakesOnlyDigitsAndBackspace_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter is swallowed") << "4a"
                                           << "4";
    QTest::newRow("a space is swallowed") << "4 2"
                                          << "42";
    QTest::newRow("a minus sign is swallowed") << "-4"
                                               << "4";
    QTest::newRow("a point is swallowed") << "4.5"
                                          << "45";
    QTest::newRow("a comma is swallowed") << "4,5"
                                          << "45";
    QTest::newRow("backspace works") << "42\b"
                                     << "4";
    QTest::newRow("at most three characters") << "1234"
                                              << "123";
}

void TestFrmPrint::copiesFieldTakesOnlyDigitsAndBackspace() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    showDialog();
    typeCopies(keys);
    QCOMPARE(copies()->text(), text);
}

void TestFrmPrint::editingKeysWithoutACharacterStillWork() {
    showDialog();
    typeCopies("12");
    QTest::keyClick(copies(), Qt::Key_Left);
    QTest::keyClicks(copies(), "3");
    QCOMPARE(copies()->text(), QString("132"));
    QTest::keyClick(copies(), Qt::Key_Home);
    QTest::keyClick(copies(), Qt::Key_Delete);
    QCOMPARE(copies()->text(), QString("32"));
    QTest::keyClick(copies(), Qt::Key_End);
    QTest::keyClick(copies(), Qt::Key_Backspace);
    QCOMPARE(copies()->text(), QString("3"));
}

void TestFrmPrint::printHandsTheCopiesOn_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("count");
    QTest::newRow("007 gives seven copies") << "007" << 7;
    QTest::newRow("the reset 1") << "1" << 1;
    QTest::newRow("empty gives 0") << "" << 0;
    QTest::newRow("0 gives 0") << "0" << 0;
    QTest::newRow("255 is the most") << "255" << 255;
}

void TestFrmPrint::printHandsTheCopiesOn() {
    QFETCH(QString, keys);
    QFETCH(int, count);
    showDialog();
    typeCopies(keys);
    QTest::mouseClick(button("cmdPrint"), Qt::LeftButton);

    QCOMPARE(host->log,
             (Log{"main disabled", QString("print %1 on beta").arg(count), "main enabled"}));
    QVERIFY(!dialog->isVisible());
}

void TestFrmPrint::pastedCopiesAreReadByTheirLeadingNumber_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("count");
    // Letters, a number then letters, negative numbers and the rest of what a paste can bring
    // are printed through the main window in tst_hostile_copies; here the rounding of a count.
    QTest::newRow("2.5 rounds to the even 2") << "2.5" << 2;
    QTest::newRow("3.5 rounds to the even 4") << "3.5" << 4;
}

void TestFrmPrint::pastedCopiesAreReadByTheirLeadingNumber() {
    QFETCH(QString, pasted);
    QFETCH(int, count);
    showDialog();
    QApplication::clipboard()->setText(pasted);
    copies()->setFocus();
    copies()->selectAll();
    QTest::keyClick(copies(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(copies()->text(), pasted);
    QTest::mouseClick(button("cmdPrint"), Qt::LeftButton);
    QCOMPARE(host->log.at(1), QString("print %1 on beta").arg(count));
}

void TestFrmPrint::tooManyCopiesKeepTheDialogOpen_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("256, one more than a count holds") << "256";
    QTest::newRow("999, the most the field takes") << "999";
}

void TestFrmPrint::tooManyCopiesKeepTheDialogOpen() {
    QFETCH(QString, keys);
    showDialog();
    typeCopies(keys);
    QTest::mouseClick(button("cmdPrint"), Qt::LeftButton);

    QCOMPARE(host->log,
             (Log{"main disabled", "message: At most 255 copies can be printed at a time."}));
    QVERIFY(dialog->isVisible());
    QVERIFY(!host->mainEnabled);
    QCOMPARE(QApplication::focusWidget(), copies());
    QCOMPARE(copies()->selectedText(), keys);

    // Typing a smaller count over the selection then prints.
    QTest::keyClicks(copies(), "2");
    QTest::mouseClick(button("cmdPrint"), Qt::LeftButton);
    QCOMPARE(host->log.mid(host->log.size() - 2), (Log{"print 2 on beta", "main enabled"}));
}

void TestFrmPrint::noPrinterInstalled() {
    showDialog();
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    printers->setInstalled({});
    host->log.clear();

    for (int showing = 1; showing <= 2; ++showing) {
        showDialog();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(host->log, (Log{"main disabled", "message: No Printer installed to this computer",
                                 "main enabled"}));
        QVERIFY(host->mainEnabled);
        QCOMPARE(combo()->count(), 0); // the earlier list is gone
        host->log.clear();
    }
}

void TestFrmPrint::keysPressTheButtons_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("prints");
    QTest::newRow("Enter in the copies field prints") << "txtCopies" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter prints") << "txtCopies" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter in the printer list prints")
        << "cmbPrinter" << int(Qt::Key_Return) << true;
    QTest::newRow("Esc in the copies field cancels") << "txtCopies" << int(Qt::Key_Escape) << false;
    QTest::newRow("Esc in the printer list cancels")
        << "cmbPrinter" << int(Qt::Key_Escape) << false;
    QTest::newRow("Enter on the focused Cancel button cancels")
        << "cmdCancel" << int(Qt::Key_Return) << false;
}

void TestFrmPrint::keysPressTheButtons() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, prints);
    showDialog();
    typeCopies("2");
    auto* target = dialog->findChild<QWidget*>(focus);
    target->setFocus(Qt::OtherFocusReason);
    if (focus == "cmbPrinter") {
        // Text typed into the list's edit part is never read: it picks no printer.
        combo()->lineEdit()->selectAll();
        QTest::keyClicks(combo(), "gamma");
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    const Log expected = prints ? Log{"main disabled", "print 2 on beta", "main enabled"}
                                : Log{"main disabled", "main enabled"};
    QCOMPARE(host->log, expected);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(entries(), (QStringList{"alpha", "beta", "gamma"}));
}

void TestFrmPrint::listFocusRefillsTheList() {
    showDialog();
    const int reads = printers->reads();
    printers->setInstalled({"alpha", "beta", "delta", "gamma"});
    copies()->setFocus();
    QTest::keyClick(copies(), Qt::Key_Backtab); // back to the printer list
    QCOMPARE(printers->reads(), reads + 1);
    QCOMPARE(entries(), (QStringList{"alpha", "beta", "delta", "gamma"}));
    QCOMPARE(combo()->currentIndex(), 1);

    // Coming round by Tab refills it as well.
    printers->setInstalled({"beta", "gamma"});
    button("cmdPrint")->setFocus();
    QTest::keyClick(button("cmdPrint"), Qt::Key_Tab);
    QCOMPARE(printers->reads(), reads + 2);
    QCOMPARE(entries(), (QStringList{"beta", "gamma"}));
    QCOMPARE(combo()->currentIndex(), 0);

    // And a click into its edit part.
    printers->setInstalled({"alpha", "beta"});
    copies()->setFocus();
    QTest::mouseClick(combo()->lineEdit(), Qt::LeftButton);
    QVERIFY(listHasFocus());
    QCOMPARE(printers->reads(), reads + 3);
    QCOMPARE(entries(), (QStringList{"alpha", "beta"}));
    QCOMPARE(combo()->currentIndex(), 1);
}

// How a showing ends, for the tests of the next one.
static void addShowingEnds() {
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("queueStopped");
    QTest::newRow("Tab, 1, Enter prints") << "Tab 1 Enter" << false;
    QTest::newRow("Tab, 5, Esc in the copies field") << "Tab 5 Esc" << false;
    QTest::newRow("Esc in the printer list") << "Tab 5 Backtab Esc" << false;
    QTest::newRow("Enter on the focused Cancel") << "Tab Tab Enter" << false;
    QTest::newRow("Enter on the focused Print") << "Tab Tab Tab Enter" << false;
    QTest::newRow("Shift+Tab to Print, Enter") << "Backtab Enter" << false;
    QTest::newRow("a click on Cancel") << "Tab 5 click:cmdCancel" << false;
    QTest::newRow("Enter, refused by a stopped queue") << "Enter" << true;
    QTest::newRow("Tab, 3, Enter, refused by a stopped queue") << "Tab 3 Enter" << true;
}

void TestFrmPrint::eachShowingStartsOnThePrinterList_data() {
    addShowingEnds();
}

void TestFrmPrint::eachShowingStartsOnThePrinterList() {
    QFETCH(QString, ending);
    QFETCH(bool, queueStopped);
    useOwnerWindow();
    host->messagesWait = true;
    host->queueStopped = queueStopped;
    for (int showing = 1; showing <= 3; ++showing) {
        showDialog();
        QVERIFY2(listHasFocus(), qPrintable(QString("showing %1").arg(showing)));
        QCOMPARE(copies()->text(), QString("1"));
        if (showing < 3) {
            pressKeys(ending);
            QTRY_VERIFY(!dialog->isVisible());
        }
    }
    // Tab selects the reset 1, so a typed digit replaces it.
    host->queueStopped = false;
    host->log.clear();
    pressKeys("Tab");
    QCOMPARE(QApplication::focusWidget(), copies());
    QCOMPARE(copies()->selectedText(), QString("1"));
    pressKeys("2 Enter");
    QCOMPARE(host->log, (Log{"print 2 on beta", "main enabled"}));
}

void TestFrmPrint::activateComesFirstOnEveryShowing_data() {
    addShowingEnds();
}

void TestFrmPrint::activateComesFirstOnEveryShowing() {
    QFETCH(QString, ending);
    QFETCH(bool, queueStopped);
    useOwnerWindow();
    host->messagesWait = true;
    host->queueStopped = queueStopped;
    noteReads();
    for (int showing = 1; showing <= 3; ++showing) {
        host->log.clear();
        showDialog();
        // Activate, then the printer list's GotFocus that came with the showing.
        QCOMPARE(host->log, (Log{"main disabled", "read; copies 1", "read; copies 1"}));
        pressKeys(ending);
        QTRY_VERIFY(!dialog->isVisible());
    }
}

void TestFrmPrint::noPrinterGivesOneMessagePerShowing_data() {
    addShowingEnds();
}

void TestFrmPrint::noPrinterGivesOneMessagePerShowing() {
    QFETCH(QString, ending);
    QFETCH(bool, queueStopped);
    useOwnerWindow();
    host->messagesWait = true;
    host->queueStopped = queueStopped;
    showDialog();
    pressKeys(ending);
    QTRY_VERIFY(!dialog->isVisible());
    printers->setInstalled({}); // every queue removed
    noteReads();

    for (int showing = 1; showing <= 2; ++showing) {
        host->log.clear();
        showDialog();
        QTRY_VERIFY(!dialog->isVisible());
        QTest::qWait(50); // room for a second message that must not come
        QCOMPARE(host->log,
                 (Log{"main disabled", "read; copies 1",
                      "message: No Printer installed to this computer", "main enabled"}));
        QVERIFY(host->mainEnabled);
        QCOMPARE(combo()->count(), 0);
    }
}

void TestFrmPrint::destroyingTheDialogEnablesTheMainWindow() {
    showDialog();
    QVERIFY(!host->mainEnabled);
    dialog.reset();
    QVERIFY(host->mainEnabled);
}

// The printer is made ready, and the page drawn on it, for the printer current once the dialog's
// events are handled: a printer made current again is a fresh one and is made ready anew.
void TestFrmPrint::printerIsMadeReadyWhileTheDialogShows_data() {
    QTest::addColumn<QString>("keys"); // after the showing's preparation
    QTest::addColumn<QString>("printer");
    QTest::newRow("as shown: the current printer") << ""
                                                   << "beta";
    QTest::newRow("another printer chosen in the list") << "Down"
                                                        << "gamma";
    QTest::newRow("the list visited again: the printer made current anew") << "Tab Backtab"
                                                                           << "beta";
}

void TestFrmPrint::printerIsMadeReadyWhileTheDialogShows() {
    QFETCH(QString, keys);
    QFETCH(QString, printer);
    showDialog();
    QTRY_VERIFY(printers->current().preparations() > 0);
    QCOMPARE(host->preparedOn.last(), QString("beta"));
    if (!keys.isEmpty()) {
        pressKeys(keys);
        QCOMPARE(printers->current().preparations(), 0); // not before the events due are handled
        QTRY_VERIFY(printers->current().preparations() > 0);
    }
    QCOMPARE(printers->current().deviceName(), printer.toStdString());
    QCOMPARE(host->preparedOn.last(), printer);

    pressKeys("click:cmdPrint");
    QCOMPARE(host->log, (Log{"main disabled", "print 1 on " + printer, "main enabled"}));
    QCOMPARE(host->readyAtPrint, QList<bool>{true});
}

// Print pressed before the dialog's idle time made the printer ready: the print makes it ready
// itself, and the preparation still due does nothing once the print has begun.
void TestFrmPrint::printBeforeTheIdleTimePrintsAsChosen_data() {
    QTest::addColumn<bool>("rightAfterShowing"); // else just after choosing another printer
    QTest::addColumn<bool>("printHandlesEvents");
    QTest::addColumn<QString>("printer");
    QTest::newRow("Print right after the showing") << true << false << "beta";
    QTest::newRow("Print right after the showing, events handled while printing")
        << true << true << "beta";
    QTest::newRow("Print right after another printer was chosen") << false << false << "gamma";
    QTest::newRow("Print right after another printer was chosen, events handled while printing")
        << false << true << "gamma";
}

void TestFrmPrint::printBeforeTheIdleTimePrintsAsChosen() {
    QFETCH(bool, rightAfterShowing);
    QFETCH(bool, printHandlesEvents);
    QFETCH(QString, printer);
    host->printHandlesEvents = printHandlesEvents;
    QStringList preparedBefore;
    if (rightAfterShowing) {
        copies()->setText("7"); // what the last showing left there
        dialog->show();
        // Due before the platform's activation: the click itself begins the showing, so the
        // count printed is this showing's "1".
        QMetaObject::invokeMethod(button("cmdPrint"), &QPushButton::click, Qt::QueuedConnection);
        QTRY_VERIFY(!dialog->isVisible());
    } else {
        showDialog();
        QTRY_VERIFY(printers->current().preparations() > 0);
        preparedBefore = host->preparedOn;
        pressKeys("Down click:cmdPrint");
    }
    QCOMPARE(host->log, (Log{"main disabled", "print 1 on " + printer, "main enabled"}));
    QCOMPARE(host->readyAtPrint, QList<bool>{false});
    QTest::qWait(50); // room for a preparation that must not come
    QCOMPARE(printers->current().deviceName(), printer.toStdString());
    QCOMPARE(printers->current().preparations(), 0);
    QCOMPARE(host->preparedOn, preparedBefore);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestFrmPrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_frm_print.moc"
