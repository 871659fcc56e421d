// What a user's keys and clicks do in the main window beyond the single fields: the list keeps
// one entry selected, no character slips past the field filters with a modifier held or composed
// by an input method, File > Print checks the field still in use when its text changed and
// otherwise keeps the chosen entry, Enter arrives in a field as Tab does, the keyboard comes
// back from the menu bar after Escape, a dialog leaves the field with the caret and selection it
// had, a double-click selects a whole number, and no text is dragged from the recipe or dropped
// on a field.

#include "tests/support/find_control.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;

namespace {

// Keys written as "5 A+a CA+@ K+.": each a character, after an optional prefix of modifiers
// (C Ctrl, A Alt, M Super, G AltGr as a group switch, K keypad, S Shift) and "+".
struct Stroke {
    // Latin-1, as strokes() narrows the last character of the key with toLatin1().
    char character;
    Qt::KeyboardModifiers modifiers;
};

// Splits at spaces and reads each piece as prefix, "+" and character. "CA+@" becomes '@' with Ctrl
// and Alt, "K+." becomes '.' with the keypad modifier, and "5" has no modifiers. Only the last
// character of a piece is typed, so several digits must be written apart: "1 0 0", not "100".
QList<Stroke> strokes(const QString& keys) {
    QList<Stroke> result;
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        // A piece of one character has no prefix, even if it is "+" itself; the -1 then becomes 0
        // below, and left(0) gives the loop nothing to read. For "AS+X" the first "+" is at 2, so
        // the prefixes are A and S.
        const qsizetype plus = key.size() > 1 ? key.indexOf(u'+') : -1;
        for (QChar prefix : key.left(qMax<qsizetype>(plus, 0))) {
            switch (prefix.toLatin1()) {
            case 'C':
                modifiers |= Qt::ControlModifier;
                break;
            case 'A':
                modifiers |= Qt::AltModifier;
                break;
            case 'M':
                modifiers |= Qt::MetaModifier;
                break;
            case 'G':
                modifiers |= Qt::GroupSwitchModifier;
                break;
            case 'K':
                modifiers |= Qt::KeypadModifier;
                break;
            case 'S':
                modifiers |= Qt::ShiftModifier;
                break;
            default:
                // A misspelt prefix in a data row ends the whole test program, rather than letting
                // the row pass or fail with a key nobody meant.
                qFatal("unknown modifier in %s", qPrintable(key));
            }
        }
        result << Stroke{key.back().toLatin1(), modifiers};
    }
    return result;
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after every data row,
// so no row sees the window, messages or printed documents of another. A slot ending in _data
// supplies the rows of the slot it is named after. The helpers further down are plain private
// methods, so that Qt Test does not run them as tests.
class TestMainWindowInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listKeepsItsSelection_data();
    void listKeepsItsSelection();
    void entriesAreStillChosenByClickAndArrow();

    void modifiedKeysPassTheFieldFilter_data();
    void modifiedKeysPassTheFieldFilter();
    void modifiedKeysPassTheCopiesFilter();
    void shortcutsAndAccessKeysStillWork();

    void printChecksTheFieldInUse_data();
    void printChecksTheFieldInUse();
    void printOfARebuiltListPrintsWhatTheScreenShows();
    void printKeepsTheChosenEntryOfAnUnchangedField_data();
    void printKeepsTheChosenEntryOfAnUnchangedField();
    void printAtStartLeavesTheEmptyListAlone();

    void enterSelectsTheTextOfTheFieldItReaches_data();
    void enterSelectsTheTextOfTheFieldItReaches();

    void aDialogLeavesTheFieldAsItFoundIt_data();
    void aDialogLeavesTheFieldAsItFoundIt();

    void escapeFromTheMenusGivesTheKeyboardBack_data();
    void escapeFromTheMenusGivesTheKeyboardBack();

    void composedTextPassesEveryFieldFilter_data();
    void composedTextPassesEveryFieldFilter();
    void doubleClickSelectsTheWholeNumber_data();
    void doubleClickSelectsTheWholeNumber();
    void noFieldTakesADrop_data();
    void noFieldTakesADrop();
    void recipeBoxStartsNoDrag();

private:
    // Looked up by object name at every call, so no pointer is kept from one window to the next.
    QListWidget* list() const { return fixture_->child<QListWidget>("lstBuffers"); }
    int selectedRow() const;
    QString recipe() const { return fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText(); }
    // A key to whatever has the keyboard: an open menu, else the focused control.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressKeys(const QString& keys);
    void typeInto(const char* field, const QString& keys);
    void openPrintByMouse();
    // The field of that name: one of the main window's, or the Print dialog's copies field with
    // the dialog opened by File > Print.
    QLineEdit* field(const QString& name);
    void openPrintByKeys();
    QString printedPage() const;

    // Both are made anew in init(). The window is handed the printers there, so cleanup() drops
    // the fixture, and the window with it, before the printers.
    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

// If the window does not open, the QVERIFY fails init() and Qt Test skips the test function for
// that row. The printers are handed over after open(), when there is a window to take them.
void TestMainWindowInput::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"left", "right"});
    QVERIFY(fixture_->open());
    fixture_->window()->setPrinters(*printers_);
}

void TestMainWindowInput::cleanup() {
    fixture_->close();
    // A text reported here fails the row even if all its own checks passed, and is printed as the
    // reason.
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    printers_.reset();
}

// A result of 0 or more means exactly one entry is selected. Otherwise the number is negative and
// tells how many were: -1 for none, -3 for two. A comparison with a row therefore fails in both
// cases, and the failure message shows which it was.
int TestMainWindowInput::selectedRow() const {
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    return selected.size() == 1 ? list()->row(selected.front()) : -selected.size() - 1;
}

// QTest::keyClick sends the key to the widget it is given, so the receiver has to be worked out
// here as a real keyboard would find it. The popup is asked first, because an open menu takes the
// keys while a widget of the window below can still count as focused.
void TestMainWindowInput::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    // With no focused widget the window itself gets the key, so that a shortcut such as Alt+F
    // still has somewhere to go.
    if (!target)
        target = fixture_->window();
    QTest::keyClick(target, key, modifiers);
}

// The receiver is looked up again for every stroke. If an Alt or Super key opened a menu or moved
// the focus, the rest of the keys would follow it there, and the caller's comparison of the
// field's text would show it.
void TestMainWindowInput::pressKeys(const QString& keys) {
    for (const Stroke& stroke : strokes(keys)) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        // Unlike press(), this has no fallback to the window. A failure marks the test as failed
        // but returns from this helper alone; the caller still runs on.
        QVERIFY(target);
        QTest::keyClick(target, stroke.character, stroke.modifiers);
    }
}

// A click into the field, its text selected with Ctrl+A and overtyped; the field is not left.
void TestMainWindowInput::typeInto(const char* field, const QString& keys) {
    auto* edit = fixture_->child<QLineEdit>(field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // No Tab or Enter follows, so the new text is still unchecked when the caller goes on. The
    // tests that open File > Print straight after typing depend on that.
    QTest::keyClicks(edit, keys);
}

// Opens the menu and clicks its entry, but does not check that a dialog came up: the main window
// may refuse to print and show a message instead. Callers look for frmPrint themselves.
void TestMainWindowInput::openPrintByMouse() {
    QMenuBar* bar = fixture_->window()->menuBar();
    auto* file = fixture_->child<QMenu>("file");
    // The titles in a menu bar are not widgets of their own, so the click goes to the bar, at the
    // centre of the rectangle it reports for the File title. The entry in the open menu is hit in
    // the same way.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    auto* print = fixture_->window()->findChild<QAction*>("filePrint");
    QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(print).center());
}

// Goes through press(), so Alt+F reaches the focused control and P the menu that it opened.
// Without the wait between them, P could be sent to the field instead.
void TestMainWindowInput::openPrintByKeys() {
    press(Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(fixture_->child<QMenu>("file")->isVisible());
    press(Qt::Key_P);
}

// The lines of the one document the current printer printed.
QString TestMainWindowInput::printedPage() const {
    const auto& documents = printers_->current().documents();
    // Any count but one is returned as text, such as "0 documents". The callers' contains() checks
    // then fail and print that text as the reason.
    if (documents.size() != 1)
        return QStringLiteral("%1 documents").arg(documents.size());
    QString page;
    for (const auto& line : documents.front())
        page += QString::fromStdString(line.text) + u'\n';
    return page;
}

// Four gestures that could leave a list with nothing selected. In Qt's ordinary single selection,
// for one, Ctrl+click on the selected entry deselects it.
void TestMainWindowInput::listKeepsItsSelection_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("a click on the blank area below the entries") << "blank click";
    QTest::newRow("Ctrl+click on the selected entry") << "ctrl click";
    QTest::newRow("Ctrl+Space on the selected entry") << "ctrl space";
    QTest::newRow("a drag from the entry into the blank area") << "drag";
}

void TestMainWindowInput::listKeepsItsSelection() {
    QFETCH(QString, action);
    // The arguments are pH, concentration and volume. At pH 1 a single entry is left, which is
    // selected at once and has blank space below it for the clicks and the drag.
    fixture_->enter("1", "50", "100"); // one suitable buffer
    QCOMPARE(list()->count(), 1);
    QCOMPARE(selectedRow(), 0);
    const QString shown = recipe();
    QVERIFY(!shown.isEmpty());

    QWidget* viewport = list()->viewport();
    const QRect entry = list()->visualItemRect(list()->item(0));
    // Two entry heights below the entry's last pixel row. With an entry 20 pixels high at the top,
    // bottom() is 19 and the point is at y = 59, well past the only entry.
    const QPoint blank(entry.center().x(), entry.bottom() + 2 * entry.height());
    // If the list were too short for that point, the click would miss the blank area and the row
    // would prove nothing.
    QVERIFY(viewport->rect().contains(blank));
    if (action == "blank click") {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, blank);
    } else if (action == "ctrl click") {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, entry.center());
    } else if (action == "ctrl space") {
        list()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list(), Qt::Key_Space, Qt::ControlModifier);
    } else {
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, entry.center());
        QTest::mouseMove(viewport, blank);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, blank);
    }

    // The recipe is compared as well as the row, because a selection that was cleared and then set
    // again could leave the row right and the recipe changed.
    QCOMPARE(selectedRow(), 0);
    QCOMPARE(recipe(), shown);
}

// The other side of listKeepsItsSelection: holding on to a selection must not stop the user from
// changing it. The selected row goes from 0 to 2 by click, to 3 by Down, to 1 by two Ups and to 4
// by Ctrl+click.
void TestMainWindowInput::entriesAreStillChosenByClickAndArrow() {
    fixture_->enter("7", "50", "100");
    QCOMPARE(list()->count(), 6);
    QCOMPARE(selectedRow(), 0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list()->visualItemRect(list()->item(2)).center());
    QCOMPARE(selectedRow(), 2);
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(selectedRow(), 3);
    QTest::keyClick(list(), Qt::Key_Up);
    QTest::keyClick(list(), Qt::Key_Up);
    QCOMPARE(selectedRow(), 1);
    // Row 1 is the ADA buffer at pH 7, so this shows that the caption follows the selection when
    // the arrow keys move it.
    QCOMPARE(fixture_->child<QLabel>("lblRecipe")->text(),
             QStringLiteral("Recipe for ADA buffer:"));
    // Ctrl+click on another entry chooses it, as a plain click does.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list()->visualItemRect(list()->item(4)).center());
    QCOMPARE(selectedRow(), 4);
}

// The keys are in the notation of strokes(), and the text is what must be left in a field that
// started empty.
void TestMainWindowInput::modifiedKeysPassTheFieldFilter_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt and Super letters are swallowed, digits pass") << "txtPH"
                                                                      << "5 A+a A+7 M+b"
                                                                      << "57";
    // Traced: 5 enters, Alt+a does not, 7 enters, Super+b does not. The keypad mark gives "57."
    // and the keypad 3 "57.3". The field now has its mark, so Alt with a comma or a point adds
    // nothing.
    QTest::newRow("keypad mark once; Alt with either mark never again")
        << "txtPH"
        << "5 A+a A+7 M+b K+. K+3 A+, A+."
        << "57.3";
    // Alt+. gives "2." and 5 gives "2.5"; the plain point after that is refused, because the one
    // typed with Alt already counts.
    QTest::newRow("Alt with the mark counts as the mark") << "txtConc"
                                                          << "2 A+. 5 ."
                                                          << "2.5";
    QTest::newRow("Alt with the other mark is swallowed") << "txtConc"
                                                          << "2 A+, 5"
                                                          << "25";
    // Digits pass with Ctrl+Alt held and other characters do not: 1, then 0, then 0 make "100",
    // while @ and e are dropped. A filter that let every Ctrl combination through as a shortcut
    // would fail here.
    QTest::newRow("AltGr reported as Ctrl+Alt") << "txtVolume"
                                                << "1 CA+@ CA+0 CA+e 0"
                                                << "100";
    // The same rule with the other modifier: 2, 5 and 0 enter, @ and ~ do not.
    QTest::newRow("AltGr reported as a group switch") << "txtVolume"
                                                      << "2 G+@ G+5 G+~ 0"
                                                      << "250";
    QTest::newRow("Alt+Shift and Super+Shift letters") << "txtPH"
                                                       << "6 AS+X MS+Y"
                                                       << "6";
}

void TestMainWindowInput::modifiedKeysPassTheFieldFilter() {
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    auto* edit = fixture_->child<QLineEdit>(qPrintable(field));
    // No Ctrl+A is needed, since init() opened a new window whose fields are empty.
    QTest::mouseClick(edit, Qt::LeftButton);
    pressKeys(keys);
    QCOMPARE(edit->text(), text);
    // A swallowed Alt or Super key must not take the keyboard away either, for instance to the
    // menu bar.
    QCOMPARE(QApplication::focusWidget(), edit);
}

// The copies field stands in the Print dialog, so it is tested apart from the three fields of the
// main window. It takes digits and no decimal mark: of the eight strokes 2, 3 and 4 enter, and the
// point typed with Alt is dropped although the pH field would take it.
void TestMainWindowInput::modifiedKeysPassTheCopiesFilter() {
    openPrintByMouse();
    QWidget* dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    auto* copies = dialog->findChild<QLineEdit*>("txtCopies");
    QTest::mouseClick(copies, Qt::LeftButton);
    // Whatever number the dialog opens with is selected, so that the first digit replaces it.
    QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
    pressKeys("2 A+a A+. M+b CA+@ CA+3 G+- G+4");
    QCOMPARE(copies->text(), QStringLiteral("234"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
}

// The limit of the filter: it must stop characters typed with a modifier, yet leave the editing
// shortcuts to the field and the Alt keys to the menus.
void TestMainWindowInput::shortcutsAndAccessKeysStillWork() {
    fixture_->enter("6.5", "50", "100");
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QTest::mouseClick(pH, Qt::LeftButton);
    QTest::keyClick(pH, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(pH->selectedText(), QStringLiteral("6.5"));
    QTest::keyClick(pH, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("6.5"));
    QTest::keyClick(pH, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(pH->text(), QString());
    QTest::keyClick(pH, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(pH->text(), QStringLiteral("6.5"));
    // Cut and paste are two undo steps. The first Ctrl+Z takes back the paste and leaves the field
    // empty, the second takes back the cut and returns "6.5".
    QTest::keyClick(pH, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pH->text(), QString());
    QTest::keyClick(pH, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(pH->text(), QStringLiteral("6.5"));

    // Alt+H opens Help, its item's key A the About dialog.
    QTest::keyClick(pH, Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(fixture_->child<QMenu>("Help")->isVisible());
    press(Qt::Key_A);
    QWidget* about = visibleWindow("frmAbout");
    QVERIFY(about);
    QTRY_VERIFY(about->isActiveWindow());
    QTest::mouseClick(about->findChild<QPushButton*>("AboutClose"), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), pH);

    // Alt+F opens File, P the Print dialog.
    QTest::keyClick(pH, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(fixture_->child<QMenu>("file")->isVisible());
    press(Qt::Key_P);
    QWidget* print = visibleWindow("frmPrint");
    QVERIFY(print);
    QTRY_VERIFY(print->isActiveWindow());
    QTest::mouseClick(print->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    // None of the letters H, A, F and P ended up in the field, and the two dialogs left its value
    // alone.
    QCOMPARE(pH->text(), QStringLiteral("6.5"));
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

// Refused values lie on both sides of a range: for pH 1 to 13 they are 14 and 0.5, for volume 10
// to 500 it is 9. A refused field is emptied. An accepted one is kept and shown in its own format,
// so a concentration of 20 becomes "20.00" while a volume of 250 stays "250".
void TestMainWindowInput::printChecksTheFieldInUse_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byAccessKeys");
    QTest::addColumn<QString>("message"); // empty: accepted, the dialog opens
    QTest::addColumn<QString>("shown");   // the field's text afterwards
    const QString pHRange = QStringLiteral("Please Enter a numeric value between 1 and 13");
    QTest::newRow("pH 14 by mouse") << "txtPH"
                                    << "14" << false << pHRange << "";
    QTest::newRow("pH 14 by access keys") << "txtPH"
                                          << "14" << true << pHRange << "";
    QTest::newRow("pH 0.5") << "txtPH"
                            << "0.5" << false << pHRange << "";
    QTest::newRow("concentration 300")
        << "txtConc"
        << "300" << true << QStringLiteral("Please Enter a numeric value between 1 and 250") << "";
    QTest::newRow("volume 9") << "txtVolume"
                              << "9" << false
                              << QStringLiteral("Please Enter a numeric value between 10 and 500")
                              << "";
    QTest::newRow("volume 250 accepted") << "txtVolume"
                                         << "250" << true << ""
                                         << "250";
    QTest::newRow("concentration 20 accepted and formatted") << "txtConc"
                                                             << "20" << false << ""
                                                             << "20.00";
}

// typeInto() leaves the caret in the field, so the value has not been checked by leaving it.
// Choosing File > Print must bring that check about before the dialog opens, whether the menu is
// worked by mouse or by keys.
void TestMainWindowInput::printChecksTheFieldInUse() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, byAccessKeys);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // Valid values come first, so that a list and a recipe exist which a refused value then has to
    // take off the screen.
    fixture_->enter("7", "50", "100");
    typeInto(qPrintable(field), typed);
    auto* edit = fixture_->child<QLineEdit>(qPrintable(field));

    if (byAccessKeys) {
        QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(fixture_->child<QMenu>("file")->isVisible());
        press(Qt::Key_P);
    } else {
        openPrintByMouse();
    }

    QCOMPARE(edit->text(), shown);
    QWidget* dialog = visibleWindow("frmPrint");
    if (!message.isEmpty()) {
        // Comparing the whole list of messages also shows that the value was refused once, not a
        // second time when the focus moved.
        QCOMPARE(fixture_->desktop.messages, QStringList{message});
        QVERIFY(!dialog);
        // An open dialog disables the main window. After a refusal there is no dialog, so the
        // window has to be usable at once and the keyboard back in the refused field.
        QVERIFY(fixture_->window()->isEnabled());
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        // The caption without a buffer name shows that the recipe for the earlier values is gone.
        QCOMPARE(fixture_->child<QLabel>("lblRecipe")->text(), QStringLiteral("Recipe"));
    } else {
        QVERIFY(fixture_->desktop.messages.isEmpty());
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isActiveWindow());
        // The accepted value rebuilt the list, and a rebuilt list starts with its first entry
        // selected.
        QCOMPARE(selectedRow(), 0);
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    }
}

void TestMainWindowInput::printOfARebuiltListPrintsWhatTheScreenShows() {
    fixture_->enter("7", "50", "100");
    // The first word of an entry is the buffer's name. ACES heads the list at pH 7, and its
    // absence is what later tells the new list from the old one.
    QCOMPARE(list()->item(0)->text().section(u' ', 0, 0), QStringLiteral("ACES"));
    typeInto("txtPH", "4.8");
    openPrintByMouse();

    // The list and the recipe were rebuilt for pH 4.8 before the dialog opened.
    QCOMPARE(fixture_->child<QLineEdit>("txtPH")->text(), QStringLiteral("4.8"));
    const QString first = list()->item(0)->text().section(u' ', 0, 0);
    // If ACES also came first at pH 4.8, the checks of the printed page could not tell whether the
    // old or the new recipe was printed.
    QVERIFY(first != QStringLiteral("ACES"));
    QCOMPARE(selectedRow(), 0);
    QVERIFY(recipe().contains(QStringLiteral("to pH 4.8")));
    QWidget* dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);

    const auto& documents = printers_->current().documents();
    QCOMPARE(documents.size(), std::size_t{1});
    QString page;
    for (const auto& line : documents.front())
        page += QString::fromStdString(line.text) + u'\n';
    // The page must name the new first entry and the new pH, and ACES must not occur in it at all.
    // A page printed from the recipe as it was before the check would fail all three.
    QVERIFY2(page.contains(first + QStringLiteral(" buffer recipe")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("to pH 4.8")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("ACES")), qPrintable(page));
}

// The rows mix the ways to choose MES, to get back to a field and to open the menu, since each
// moves the focus by its own path and could set off a check that rebuilds the list.
void TestMainWindowInput::printKeepsTheChosenEntryOfAnUnchangedField_data() {
    QTest::addColumn<bool>("chooseByKeys"); // Down, Down in the list; else a click on MES
    QTest::addColumn<QString>("back");      // "enter" in the list, else the field clicked
    QTest::addColumn<bool>("menuByKeys");   // Alt+F, P; else the mouse
    QTest::newRow("Down Down, Enter back to pH, Alt+F P") << true << "enter" << true;
    QTest::newRow("a click on MES, a click into pH, the menu by mouse")
        << false << "txtPH" << false;
    QTest::newRow("a click on MES, Enter back to pH, the menu by mouse")
        << false << "enter" << false;
    QTest::newRow("Down Down, a click into pH, Alt+F P") << true << "txtPH" << true;
    QTest::newRow("a click on MES, a click into the volume, Alt+F P")
        << false << "txtVolume" << true;
}

void TestMainWindowInput::printKeepsTheChosenEntryOfAnUnchangedField() {
    QFETCH(bool, chooseByKeys);
    QFETCH(QString, back);
    QFETCH(bool, menuByKeys);
    fixture_->enter("6.5", "50", "100");
    // enter() leaves the keyboard in the list, which is why the two Down keys below need no click
    // first.
    QCOMPARE(QApplication::focusWidget(), list());
    // The row of MES at pH 6.5. Two Downs from the selected row 0 reach it as well, and the
    // caption check below confirms that it is MES.
    const int mes = 2;
    if (chooseByKeys) {
        press(Qt::Key_Down);
        press(Qt::Key_Down);
    } else {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list()->visualItemRect(list()->item(mes)).center());
    }
    QCOMPARE(selectedRow(), mes);
    auto* caption = fixture_->child<QLabel>("lblRecipe");
    QCOMPARE(caption->text(), QStringLiteral("Recipe for MES buffer:"));
    const QString shown = recipe();
    QWidget* field = nullptr;
    if (back == "enter") {
        // Enter in the list goes on to the pH field, as Tab does.
        press(Qt::Key_Return);
        field = fixture_->child<QLineEdit>("txtPH");
    } else {
        field = fixture_->child<QLineEdit>(qPrintable(back));
        QTest::mouseClick(field, Qt::LeftButton);
    }
    QCOMPARE(QApplication::focusWidget(), field);

    if (menuByKeys)
        openPrintByKeys();
    else
        openPrintByMouse();

    QWidget* dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    // A rebuilt list would have row 0 selected again, so row 2 shows that the unchanged field was
    // not taken as a new value.
    QCOMPARE(selectedRow(), mes);
    QCOMPARE(caption->text(), QStringLiteral("Recipe for MES buffer:"));
    QCOMPARE(recipe(), shown);
    QVERIFY(fixture_->desktop.messages.isEmpty());
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
    const QString page = printedPage();
    QVERIFY2(page.contains(QStringLiteral("MES buffer recipe")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("to pH 6.5")), qPrintable(page));
    QCOMPARE(selectedRow(), mes);

    // The field has the keyboard back, still unchanged: the next File > Print keeps MES too.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // The second round catches a field that counts as changed after printing, or after getting the
    // focus back from the dialog.
    if (menuByKeys)
        openPrintByKeys();
    else
        openPrintByMouse();
    dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    QCOMPARE(selectedRow(), mes);
    QCOMPARE(recipe(), shown);
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

// With no values entered there is nothing to check and nothing to list, yet the dialog opens. No
// message may appear about the empty pH field that has the keyboard.
void TestMainWindowInput::printAtStartLeavesTheEmptyListAlone() {
    QCOMPARE(QApplication::focusWidget(), fixture_->child<QLineEdit>("txtPH"));
    openPrintByKeys();
    QWidget* dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    QCOMPARE(list()->count(), 0);
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
    QVERIFY(list()->isEnabled());
    QCOMPARE(list()->count(), 0);
    QVERIFY(fixture_->desktop.messages.isEmpty());

    // A digit typed and taken back again leaves the text as it started: still nothing to check.
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QTRY_COMPARE(QApplication::focusWidget(), pH);
    // The field was edited, but its text is "" again as at the start. Whether there is something
    // to check must depend on the text, not on keys having been pressed.
    QTest::keyClicks(pH, "7");
    QTest::keyClick(pH, Qt::Key_Backspace);
    openPrintByMouse();
    dialog = visibleWindow("frmPrint");
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isActiveWindow());
    QCOMPARE(list()->count(), 0);
    // Print with no recipe on the screen gives one beep, and the list stays enabled.
    QTest::mouseClick(dialog->findChild<QPushButton*>("cmdPrint"), Qt::LeftButton);
    QCOMPARE(fixture_->desktop.beeps, 1); // nothing to print
    QVERIFY(list()->isEnabled());
}

void TestMainWindowInput::enterSelectsTheTextOfTheFieldItReaches_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("overtyped"); // the reached field after typing "20"
    QTest::newRow("pH to concentration") << "txtPH"
                                         << "txtConc"
                                         << "20";
    QTest::newRow("concentration to volume") << "txtConc"
                                             << "txtVolume"
                                             << "20";
    QTest::newRow("list back to pH") << "lstBuffers"
                                     << "txtPH"
                                     << "20";
}

// Enter must select the text of the field it reaches, as Tab does, so that typing replaces the old
// value.
void TestMainWindowInput::enterSelectsTheTextOfTheFieldItReaches() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, overtyped);
    fixture_->enter("7", "50", "100");
    QWidget* start = fixture_->child(qPrintable(from));
    // The entries of a list are drawn in its viewport, and clicks have to go there, while the
    // focus belongs to the list itself. Hence the two different widgets for the click and for the
    // focus check below.
    QTest::mouseClick(start == list() ? list()->viewport() : start, Qt::LeftButton, Qt::NoModifier,
                      start == list() ? list()->visualItemRect(list()->item(1)).center()
                                      : start->rect().center());
    QCOMPARE(QApplication::focusWidget(), start);
    auto* reached = fixture_->child<QLineEdit>(qPrintable(to));
    const QString before = reached->text();
    // With an empty field the comparison of the selected text below would hold even if nothing had
    // been selected.
    QVERIFY(!before.isEmpty());

    QTest::keyClick(start, Qt::Key_Return);

    QCOMPARE(QApplication::focusWidget(), reached);
    QCOMPARE(reached->selectedText(), before);
    // Two separate calls: 2 replaces the selection and 0 must then be added after it. If the text
    // were selected again between the keys, the result would be "0" instead of "20".
    QTest::keyClicks(reached, "2");
    QTest::keyClicks(reached, "0");
    QCOMPARE(reached->text(), overtyped);
}

// Four places for the caret times five dialogs make twenty rows. The pH field shows "7.0", so a 5
// typed after the 7 gives "75.0", and typed over the selected ".0" it gives "75". With the whole
// text selected just "5" is left.
void TestMainWindowInput::aDialogLeavesTheFieldAsItFoundIt_data() {
    QTest::addColumn<QString>("place");  // keys from the list, where the last Tab left the focus
    QTest::addColumn<QString>("field");  // the field they reach
    QTest::addColumn<QString>("dialog"); // how it opens and goes
    QTest::addColumn<QString>("typed");  // the field after typing 5
    const struct {
        const char* name;
        const char* keys;
        const char* field;
        const char* typed;
    } places[] = {
        {"Tab to pH, its text selected", "Tab", "txtPH", "5"},
        {"caret after the 7", "Tab Home Right", "txtPH", "75.0"},
        {"the decimals selected backwards", "Tab End S+Left S+Left", "txtPH", "75"},
        {"Shift+Tab to the volume, its text selected", "S+Backtab", "txtVolume", "5"},
    };
    // The test picks its steps out of these texts by the words About, Alt+, Enter, Esc and "no
    // printer". Rewording one changes what its rows do.
    const QStringList dialogs{"About by Alt+H A, OK by Enter", "About by mouse, OK by a click",
                              "Print by Alt+F P, Esc", "Print by mouse, Cancel by a click",
                              "Print with no printer installed"};
    for (const auto& place : places)
        for (const QString& dialog : dialogs)
            QTest::addRow("%s; %s", place.name, qPrintable(dialog))
                << place.keys << place.field << dialog << place.typed;
}

void TestMainWindowInput::aDialogLeavesTheFieldAsItFoundIt() {
    QFETCH(QString, place);
    QFETCH(QString, field);
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    fixture_->enter("7", "50", "100");
    QCOMPARE(QApplication::focusWidget(), list());
    // A key name missing here would give key 0 and no movement, so a new name used in places needs
    // an entry.
    const QMap<QString, Qt::Key> keys{{"Tab", Qt::Key_Tab},   {"Backtab", Qt::Key_Backtab},
                                      {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
                                      {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right}};
    for (const QString& key : place.split(u' ')) {
        // "S+Left" is looked up as "Left", its first two characters cut off, and pressed with
        // Shift.
        const bool shift = key.startsWith("S+");
        press(keys.value(shift ? key.mid(2) : key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    auto* edit = fixture_->child<QLineEdit>(qPrintable(field));
    QCOMPARE(QApplication::focusWidget(), edit);
    // The caret is kept beside the selection because the selection alone does not tell its
    // direction. With ".0" selected backwards in "7.0" both the caret and the start are at 1;
    // selected forwards, the caret would be at 3.
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const QString selected = edit->selectedText();

    const bool about = dialog.startsWith("About");
    const bool byKeys = dialog.contains("Alt+");
    // Taken away before the menu is opened, so that File > Print finds no printer and shows a
    // message in place of the dialog.
    if (dialog.contains("no printer"))
        printers_->setInstalled({});
    if (byKeys) {
        press(about ? Qt::Key_H : Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(fixture_->child<QMenu>(about ? "Help" : "file")->isVisible());
        press(about ? Qt::Key_A : Qt::Key_P);
    } else if (about) {
        QMenuBar* bar = fixture_->window()->menuBar();
        auto* help = fixture_->child<QMenu>("Help");
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(help->menuAction()).center());
        QTRY_VERIFY(help->isVisible());
        auto* item = fixture_->window()->findChild<QAction*>("HelpAbout");
        QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier,
                          help->actionGeometry(item).center());
    } else {
        openPrintByMouse();
    }
    QWidget* shown = visibleWindow(about ? "frmAbout" : "frmPrint");
    if (dialog.contains("no printer")) {
        QTRY_VERIFY(!visibleWindow("frmPrint"));
        QCOMPARE(fixture_->desktop.messages,
                 QStringList{QStringLiteral("No Printer installed to this computer")});
        // Cleared because this message was expected; the last line of the test demands that no
        // other came.
        fixture_->desktop.messages.clear();
    } else {
        QVERIFY(shown);
        QTRY_VERIFY(shown->isActiveWindow());
        // The main window is disabled while the dialog is open, and Qt gives no keys to a disabled
        // widget. The field therefore has to get the focus back afterwards without the select-all
        // that arriving by Tab brings.
        QVERIFY(!fixture_->window()->isEnabled());
        if (dialog.contains("Enter"))
            press(Qt::Key_Return);
        else if (dialog.contains("Esc"))
            press(Qt::Key_Escape);
        else
            QTest::mouseClick(shown->findChild<QPushButton*>(about ? "AboutClose" : "cmdCancel"),
                              Qt::LeftButton);
        QTRY_VERIFY(!shown->isVisible());
    }

    // The focus returns through events after the dialog has gone, so it is waited for before the
    // caret and the selection are read.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), caret);
    QCOMPARE(edit->selectionStart(), selectionStart);
    QCOMPARE(edit->selectedText(), selected);
    // Sent to whatever has the keyboard rather than to the field directly, so it shows that the
    // user could type on at the old place.
    press(Qt::Key_5);
    QCOMPARE(edit->text(), typed);
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

// One Escape closes the open menu and the next leaves the menu bar. The third row has one Escape
// more than that, which reaches the field and must do nothing there.
void TestMainWindowInput::escapeFromTheMenusGivesTheKeyboardBack_data() {
    QTest::addColumn<QList<int>>("keys"); // Qt::Key, Alt held with F and H
    QTest::newRow("Alt+F, Escape, Escape") << QList<int>{Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape};
    QTest::newRow("Alt+F, Escape, Alt+H, Escape, Escape")
        << QList<int>{Qt::Key_F, Qt::Key_Escape, Qt::Key_H, Qt::Key_Escape, Qt::Key_Escape};
    QTest::newRow("Alt+H, Escape, Alt+F, Escape, Escape, Escape") << QList<int>{
        Qt::Key_H, Qt::Key_Escape, Qt::Key_F, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape};
    QTest::newRow("Alt+F, Alt+H, Escape, Escape")
        << QList<int>{Qt::Key_F, Qt::Key_H, Qt::Key_Escape, Qt::Key_Escape};
}

void TestMainWindowInput::escapeFromTheMenusGivesTheKeyboardBack() {
    QFETCH(QList<int>, keys);
    auto* pH = fixture_->child<QLineEdit>("txtPH");
    QTest::mouseClick(pH, Qt::LeftButton);
    QTest::keyClicks(pH, "5");

    for (int key : keys) {
        const bool escape = key == Qt::Key_Escape;
        press(Qt::Key(key), escape ? Qt::NoModifier : Qt::AltModifier);
        // Menus opening and closing and the focus changes that go with them are handled before
        // press() looks for the receiver of the next key.
        QCoreApplication::processEvents();
    }
    // A menu still open would be given the 3 below in place of the field.
    QVERIFY(!QApplication::activePopupWidget());

    QCOMPARE(QApplication::focusWidget(), pH);
    press(Qt::Key_3);
    // The 3 comes after the 5: the caret is where it was, the 5 was not selected on the way back,
    // and no F or H was typed into the field.
    QCOMPARE(pH->text(), QStringLiteral("53"));
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

// For txtCopies this opens the Print dialog as a side effect, so call it once and after any values
// have been entered. It returns null if the dialog does not come up or does not become active,
// which callers must check.
QLineEdit* TestMainWindowInput::field(const QString& name) {
    if (name != QLatin1String("txtCopies"))
        return fixture_->child<QLineEdit>(qPrintable(name));
    openPrintByMouse();
    QWidget* dialog = visibleWindow("frmPrint");
    // qWaitFor() instead of QTRY_VERIFY, because that macro leaves the function with a bare
    // return, which does not fit one that returns a pointer.
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
        return nullptr;
    return dialog->findChild<QLineEdit*>("txtCopies");
}

// Dead keys, compose sequences and input methods hand a field their text in an input-method
// event, not as key presses; each character of it passes the field's filter as if typed.
void TestMainWindowInput::composedTextPassesEveryFieldFilter_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("composed"); // one commit each
    QTest::addColumn<QString>("shown");

    // Two accented letters and a superscript one. The last is a number character in Unicode but
    // not one of 0 to 9, so a filter that asked loosely for numbers would let it in.
    const QStringList deadKeys{QString::fromUtf8("\u00E9"), QString::fromUtf8("\u00E4"),
                               QString::fromUtf8("\u00B9")};
    for (const char* name : {"txtPH", "txtConc", "txtVolume", "txtCopies"}) {
        // The return type is spelled out to hand on the reference from newRow(). Left to
        // deduction, the lambda would return by value, and the columns have to be written into the
        // row itself.
        const auto row = [name](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QString("%1: %2").arg(name, what)));
        };
        row("dead keys' letters swallowed") << name << "6" << deadKeys << "6";
        row("a digit passes") << name << "6" << QStringList{"5"} << "65";
    }
    // The first point gives "6." and the second is refused, as when typed.
    QTest::newRow("txtPH: the mark passes once") << "txtPH"
                                                 << "6" << QStringList{".", "."} << "6.";
    QTest::newRow("txtCopies: no mark passes") << "txtCopies"
                                               << "6" << QStringList{".", ","} << "6";
}

void TestMainWindowInput::composedTextPassesEveryFieldFilter() {
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QStringList, composed);
    QFETCH(QString, shown);
    QLineEdit* edit = field(name);
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, before);
    for (const QString& text : composed) {
        // The event is handled before sendEvent() returns and is not taken over by Qt, so it can
        // live on the stack. Each string arrives in an event of its own, so the field's text has
        // changed before the next is judged.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    QCOMPARE(edit->text(), shown);
}

// The numbers with a decimal mark matter most here: a double-click ordinarily selects one word,
// which in "50.00" could be just the part on one side of the mark.
void TestMainWindowInput::doubleClickSelectsTheWholeNumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // once left with Tab
    QTest::newRow("pH 7.5 overtyped with 4.8") << "txtPH"
                                               << "4.8"
                                               << "4.8";
    QTest::newRow("concentration 50.00 overtyped with 20") << "txtConc"
                                                           << "20"
                                                           << "20.00";
    QTest::newRow("volume 100 overtyped with 250") << "txtVolume"
                                                   << "250"
                                                   << "250";
    // Only a paste brings a mark into the copies field.
    QTest::newRow("copies 1.2 overtyped with 3") << "txtCopies"
                                                 << "3"
                                                 << "3";
}

void TestMainWindowInput::doubleClickSelectsTheWholeNumber() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    fixture_->enter("7.5", "50", "100");
    QLineEdit* edit = field(name);
    QVERIFY(edit);
    if (name == "txtCopies") {
        // The copies filter refuses a typed mark, so "1.2" has to come in through the clipboard.
        QGuiApplication::clipboard()->setText("1.2");
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    const QString before = edit->text();
    // With a single character, selecting one part and selecting the whole number would look the
    // same.
    QVERIFY(before.size() > 1);
    // On the first character of the number, the word a double-click would otherwise select.
    edit->setCursorPosition(0);
    // With the caret at 0 its rectangle marks the left edge of the text. Three pixels further
    // right lies on the first character, whatever margin or frame the style gives the field.
    const int left = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(left + 3, edit->height() / 2));
    QCOMPARE(edit->selectedText(), before);

    QTest::keyClicks(edit, typed);
    // Tab makes a main window field check and format its value, so 20 is shown as "20.00". The
    // copies field is compared as typed.
    if (name != "txtCopies")
        QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), shown);
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestMainWindowInput::noFieldTakesADrop_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"txtPH", "txtConc", "txtVolume", "txtCopies"})
        QTest::newRow(name) << name;
}

// A value dropped on a field would never pass its check, and print.
void TestMainWindowInput::noFieldTakesADrop() {
    QFETCH(QString, name);
    fixture_->enter("7", "50", "100");
    QLineEdit* edit = field(name);
    QVERIFY(edit);
    const QString before = edit->text();
    // Both directions are off: the field takes no dropped text, and its own selected text cannot
    // be dragged away.
    QVERIFY(!edit->acceptDrops());
    QVERIFY(!edit->dragEnabled());

    // "100" consists of nothing but digits, so a field that filtered dropped characters without
    // refusing the drop would still change and fail.
    QMimeData dropped;
    dropped.setText("100");
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dropped, Qt::LeftButton,
                          Qt::NoModifier);
    // The events are made and sent by hand, as no real drag is running. The drop is sent even
    // though the entering drag was refused, so the last check shows that the text stays the same
    // either way.
    QApplication::sendEvent(edit, &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(edit->text(), before);
}

// The recipe box's text is selected and copied; pressing on the selection and moving the mouse
// selects anew, as anywhere else, where it would otherwise start to drag the selection (which a
// real drag under X shows in full).
void TestMainWindowInput::recipeBoxStartsNoDrag() {
    fixture_->enter("7", "50", "100");
    auto* box = fixture_->child<QPlainTextEdit>("txtRecipe");
    const qsizetype at = box->toPlainText().indexOf(QStringLiteral("100 ml"));
    QVERIFY(at >= 0);
    QTextCursor cursor(box->document());
    // Between the 1 and the first 0 of "100", so that the point lies inside the number and the
    // double-click selects all of it. The later press at the same point puts the start of the new
    // selection at the same position.
    cursor.setPosition(int(at) + 1);
    const QPoint onNumber = box->cursorRect(cursor).center();
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, onNumber);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("100"));

    // Four times the distance at which Qt starts a drag: with a distance of 10 pixels, the mouse
    // ends 40 pixels to the right of the press.
    const QPoint away = onNumber + QPoint(4 * QApplication::startDragDistance(), 0);
    QTest::qWait(QApplication::doubleClickInterval() + 50); // no triple click
    QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, onNumber);
    // Moves in two steps, first as far as the drag distance and then beyond it, as a drag would
    // begin with the button held on selected text.
    QTest::mouseMove(box->viewport(), onNumber + QPoint(QApplication::startDragDistance(), 0));
    QTest::mouseMove(box->viewport(), away);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, away);

    const QString selected = box->textCursor().selectedText();
    // Had the press been held back for a drag, "100" would still be selected or nothing would be.
    QVERIFY2(!selected.isEmpty() && selected != QStringLiteral("100"), qPrintable(selected));
    QCOMPARE(box->textCursor().selectionStart(), int(at) + 1); // from where the press was
    // Copying what is selected still works.
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), selected);
}

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
TALOREN_WIDGET_TEST_MAIN(TestMainWindowInput)
#include "tst_main_window_input.moc"
