// The numeric entry field on its own: which typed or composed characters reach it, that editing
// keys keep working, where Enter sends the focus, which focus changes count as leaving the field,
// what a double-click selects, and that it takes no drop and no trailing line break of a paste.

#include "tests/support/recording_desktop.h"
#include "tests/support/widget_test_main.h"
#include "ui/controls/entry_line_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

using TestSupport::RecordingDesktop;

namespace {

// One key press: a key with its modifiers, or text typed key by key.
struct Keystroke {
    // Read by press() only when text is empty.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
using Keystrokes = QList<Keystroke>;

// The text must not be empty, because press() takes an empty text as the sign of a single key and
// would then send Key_unknown.
Keystroke typed(const QString& text) {
    return {Qt::Key_unknown, Qt::NoModifier, text};
}
// Leaves text empty, which makes press() send the key with its modifiers.
Keystroke key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}

} // namespace

// Lets a whole list of keystrokes be one column of a data table. It has to stand outside the
// unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Keystrokes)

class TestEntryLineEdit : public QObject {
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around every data row, so no row sees text, focus or undo
    // history left by another.
    void init();
    void cleanup();

    void typedKeys_data();
    void typedKeys();
    void secondMarkIsSwallowedEvenOverASelectedMark();
    void editingKeysStillWork_data();
    void editingKeysStillWork();
    void enterMovesToAnEnabledNextControl_data();
    void enterMovesToAnEnabledNextControl();
    void leavingIsReported_data();
    void leavingIsReported();
    void popupMenuIsNoLeaving();
    void disablingTheWindowIsNoLeaving();
    void textIsUtf8();
    void longPasteArrivesWhole();
    void composedTextPassesTheFilter_data();
    void composedTextPassesTheFilter();
    void commitThatReplacesText_data();
    void commitThatReplacesText();
    void swallowedPreeditTextNeverShows();
    void doubleClickSelectsTheWholeText_data();
    void doubleClickSelectsTheWholeText();
    void doubleClickThatShakesKeepsTheWholeText();
    void takesNoDrop();
    void pasteLosesItsTrailingLineBreak_data();
    void pasteLosesItsTrailingLineBreak();
    void pasteWithoutItsLineBreakIsOneUndoStep();

private:
    // Sends the strokes one after the other to whichever widget has the focus at that moment.
    void press(const Keystrokes& keys);

    // Both fields are constructed with it. It is declared before window_ and so is destroyed after
    // the widgets.
    RecordingDesktop desktop_;
    std::unique_ptr<QWidget> window_;
    // Both fields are children of window_, which deletes them. The pointers are valid from init
    // until cleanup resets the window.
    Gui::EntryLineEdit* field_ = nullptr;
    Gui::EntryLineEdit* next_ = nullptr;
};

void TestEntryLineEdit::init() {
    // Makes the dot the decimal mark until a test sets another locale.
    QLocale::setDefault(QLocale::c());
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    field_ = new Gui::EntryLineEdit(desktop_, "###0.0", window_.get());
    next_ = new Gui::EntryLineEdit(desktop_, "", window_.get());
    layout->addWidget(field_);
    layout->addWidget(next_);
    field_->setNextControl(next_);
    window_->show();
    window_->activateWindow();
    // Qt reports a focus widget only while a window of the application is active. Without this
    // wait press() could find no target.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    field_->setFocus();
    QCOMPARE(QApplication::focusWidget(), field_);
}

void TestEntryLineEdit::cleanup() {
    // The widgets go first, so none of them is left when the locale changes back.
    window_.reset();
    QLocale::setDefault(QLocale::c());
}

void TestEntryLineEdit::press(const Keystrokes& keys) {
    for (const Keystroke& stroke : keys) {
        // Looked up again for each stroke, so that keys following a move of the focus go where a
        // user's keys would go.
        QWidget* target = QApplication::focusWidget();
        if (stroke.text.isEmpty())
            QTest::keyClick(target, stroke.key, stroke.modifiers);
        else
            QTest::keyClicks(target, stroke.text);
    }
}

void TestEntryLineEdit::typedKeys_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits and one mark pass") << "C" << Keystrokes{typed("12.5")} << "12.5";
    QTest::newRow("the mark may come first") << "C" << Keystrokes{typed(".5")} << ".5";
    QTest::newRow("letters swallowed") << "C" << Keystrokes{typed("7a5Z")} << "75";
    QTest::newRow("blank swallowed") << "C" << Keystrokes{typed("7 5")} << "75";
    QTest::newRow("signs swallowed") << "C" << Keystrokes{typed("-7+")} << "7";
    // The dot after the 2 is dropped and the 3 still arrives, so "1.2.3" ends as "1.23". A
    // swallowed character does not stop the ones behind it.
    QTest::newRow("second mark swallowed") << "C" << Keystrokes{typed("1.2.3")} << "1.23";
    QTest::newRow("C: comma swallowed") << "C" << Keystrokes{typed("6,5")} << "65";
    QTest::newRow("non-ASCII character swallowed")
        << "C" << Keystrokes{typed(QString::fromUtf8("6\u00B05"))} << "65";
    // The mark comes from the locale: the same "6,5" that gives "65" under C stays whole here.
    QTest::newRow("de_DE: comma is the mark") << "de_DE" << Keystrokes{typed("6,5")} << "6,5";
    QTest::newRow("de_DE: dot swallowed") << "de_DE" << Keystrokes{typed("6.5")} << "65";
    QTest::newRow("backspace passes")
        << "C" << Keystrokes{typed("123"), key(Qt::Key_Backspace)} << "12";
    // The first key finds nothing to delete, and it must not keep the 4 from arriving.
    QTest::newRow("backspace in an empty field")
        << "C" << Keystrokes{key(Qt::Key_Backspace), typed("4")} << "4";
    // The filter has to look at the text as it is now, not remember that a mark was once typed:
    // "1." becomes "1", then ".5" makes "1.5".
    QTest::newRow("after backspace the mark may come again")
        << "C" << Keystrokes{typed("1."), key(Qt::Key_Backspace), typed(".5")} << "1.5";
}

void TestEntryLineEdit::typedKeys() {
    QFETCH(QString, locale);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, shown);
    // The field was built in init under the C locale, so the German rows pass only if it picks up
    // the mark after its construction.
    QLocale::setDefault(QLocale(locale));

    press(keys);

    // The qualified call reads the QString of the base class; the field's own text() returns a
    // UTF-8 std::string.
    QCOMPARE(field_->QLineEdit::text(), shown);
}

void TestEntryLineEdit::secondMarkIsSwallowedEvenOverASelectedMark() {
    // The filter judges the mark against the whole text, selected part included. If the dot
    // passed, the field would show "1." instead of "1.5".
    press({typed("1.5")});
    field_->setSelection(1, 2); // ".5": a mark typed now would replace it
    press({typed(".")});
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("1.5"));
}

void TestEntryLineEdit::editingKeysStillWork_data() {
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Home, then a digit in front")
        << Keystrokes{typed("23"), key(Qt::Key_Home), typed("1")} << "123";
    // Two steps left from the end put the caret between 1 and 2, so Delete takes the 2.
    QTest::newRow("Left and Delete")
        << Keystrokes{typed("123"), key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Delete)}
        << "13";
    QTest::newRow("End after Home")
        << Keystrokes{typed("12"), key(Qt::Key_Home), key(Qt::Key_End), typed("3")} << "123";
    QTest::newRow("Ctrl+A selects all, a digit replaces it")
        << Keystrokes{typed("12"), key(Qt::Key_A, Qt::ControlModifier), typed("9")} << "9";
    // End drops the selection and puts the caret behind the text. Without it the paste would
    // replace "12" with "12", and the row could not tell a working paste from a dead one.
    QTest::newRow("Ctrl+C then Ctrl+V pastes")
        << Keystrokes{typed("12"), key(Qt::Key_A, Qt::ControlModifier),
                      key(Qt::Key_C, Qt::ControlModifier), key(Qt::Key_End),
                      key(Qt::Key_V, Qt::ControlModifier)}
        << "1212";
    // The cut must empty the field, so this shortcut has to get past the character filter as well.
    QTest::newRow("Ctrl+X cuts") << Keystrokes{typed("12"), key(Qt::Key_A, Qt::ControlModifier),
                                               key(Qt::Key_X, Qt::ControlModifier)}
                                 << "";
}

void TestEntryLineEdit::editingKeysStillWork() {
    QFETCH(Keystrokes, keys);
    QFETCH(QString, shown);
    press(keys);
    QCOMPARE(field_->QLineEdit::text(), shown);
}

void TestEntryLineEdit::enterMovesToAnEnabledNextControl_data() {
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<Qt::Key>("enter");
    QTest::newRow("Return, next enabled") << true << Qt::Key_Return;
    QTest::newRow("keypad Enter, next enabled") << true << Qt::Key_Enter;
    QTest::newRow("Return, next disabled") << false << Qt::Key_Return;
}

void TestEntryLineEdit::enterMovesToAnEnabledNextControl() {
    QFETCH(bool, nextEnabled);
    QFETCH(Qt::Key, enter);
    // A disabled widget cannot take the focus, so in that row Enter has to leave the caret where
    // it is.
    next_->setEnabled(nextEnabled);
    // Both spies must exist before the keys are sent, since they count only signals emitted after
    // their construction.
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    QSignalSpy returned(field_, &QLineEdit::returnPressed);

    QTest::keyClicks(field_, "7");
    QTest::keyClick(field_, enter);

    QCOMPARE(QApplication::focusWidget(), nextEnabled ? next_ : field_);
    // The signal belongs to the move of the focus, not to the key: Enter with a disabled next
    // control gives none.
    QCOMPARE(left.count(), nextEnabled ? 1 : 0);
    // Enter is handed on, not swallowed.
    QCOMPARE(returned.count(), 1);
    // Enter must leave no character behind in the text.
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("7"));
}

void TestEntryLineEdit::leavingIsReported_data() {
    // The reason is the only thing that differs between the rows; the focus goes to next_ in each
    // of them.
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("reported");
    QTest::newRow("Tab") << Qt::TabFocusReason << true;
    QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
    QTest::newRow("mouse click elsewhere") << Qt::MouseFocusReason << true;
    QTest::newRow("access key") << Qt::ShortcutFocusReason << true;
    QTest::newRow("focus set by the program") << Qt::OtherFocusReason << true;
    // In this row and the two below it the user has not finished with the field, so the loss of
    // focus must stay silent.
    QTest::newRow("another window activated") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup opened") << Qt::PopupFocusReason << false;
    QTest::newRow("menu bar entered") << Qt::MenuBarFocusReason << false;
}

void TestEntryLineEdit::leavingIsReported() {
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, reported);
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    // Qt hands the reason on to the field's focus-out event, so each case can be produced without
    // a real mouse, menu or second window.
    next_->setFocus(reason);
    QCOMPARE(left.count(), reported ? 1 : 0);
}

void TestEntryLineEdit::popupMenuIsNoLeaving() {
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(field_->mapToGlobal(QPoint(0, 0)));
    // Closing a menu that never appeared would prove nothing, so the test waits until it shows.
    QTRY_VERIFY(menu.isVisible());
    menu.close();
    QCOMPARE(left.count(), 0);
}

void TestEntryLineEdit::disablingTheWindowIsNoLeaving() {
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    window_->setEnabled(false); // as a dialog does with the main window
    // Shows that the focus really was lost. The count of zero below therefore comes from the
    // field's silence and not from a focus that stayed.
    QVERIFY(!field_->hasFocus());
    window_->setEnabled(true);
    QCOMPARE(left.count(), 0);
}

void TestEntryLineEdit::textIsUtf8() {
    // Text set by the program is not filtered: the no-break space, the micro sign and the letter
    // all get in. Both special characters take two bytes in UTF-8, as the next comparison spells
    // out.
    field_->QLineEdit::setText(QString::fromUtf8("5\u00A0\u00B5l"));
    QCOMPARE(field_->text(), std::string("5\xC2\xA0\xC2\xB5l"));
    // The opposite direction: the three bytes E2 80 AF must become the single character U+202F.
    // The comma stays even though the mark of the C locale is the dot.
    field_->setText(std::string("6,5 \xE2\x80\xAF"));
    QCOMPARE(field_->QLineEdit::text(), QString::fromUtf8("6,5 \u202F"));
    // The pattern given to the constructor in init comes back unchanged, whatever the field has
    // held since.
    QCOMPARE(field_->formatPattern(), std::string("###0.0"));
}

void TestEntryLineEdit::longPasteArrivesWhole() {
    // Cut to QLineEdit's default 32767 characters, 40000 nines would lose their tail and the
    // field would hold a different number from the one pasted.
    const QString pasted(40000, QLatin1Char('9'));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    // Comparing lengths keeps a failure readable; comparing texts would print tens of thousands of
    // digits.
    QCOMPARE(field_->QLineEdit::text().size(), pasted.size());
}

namespace {

// What an input method sends when a composition ends: `commit` goes into the field.
void commit(QWidget* field, const QString& text) {
    // The event carries no preedit text, only the commit string. sendEvent delivers it before
    // returning, so callers can check the field at once.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

// What an input method sends while composing: `preedit` shows in the field, not yet in its text.
void compose(QWidget* field, const QString& preedit) {
    // The Cursor attribute puts the caret behind the composed text; its length of 1 makes the
    // caret visible, where 0 would hide it.
    QInputMethodEvent event(
        preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1)});
    QApplication::sendEvent(field, &event);
}

// A point over the character at `index` of the field's text.
QPoint overCharacter(QLineEdit* field, int index) {
    // Works without knowing the font: the caret is placed before and after the character, and the
    // middle between the two places is taken. Edges at 10 and 18 give x = 14. The index must be
    // that of an existing character, and moving the caret drops any selection.
    const int keep = field->cursorPosition();
    field->setCursorPosition(index);
    // The caret rectangle has a width of its own, so its centre stands for the edge of the
    // character.
    const int left = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field->setCursorPosition(index + 1);
    const int right = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    field->setCursorPosition(keep);
    return {(left + right) / 2, field->height() / 2};
}

} // namespace

void TestEntryLineEdit::composedTextPassesTheFilter_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("shown");

    // What dead keys compose: dead_acute e, dead_diaeresis a, dead_circumflex 1.
    QTest::newRow("e acute swallowed") << "C"
                                       << "6.5" << false << QString::fromUtf8("\u00E9") << "6.5";
    QTest::newRow("a diaeresis swallowed")
        << "C"
        << "6.5" << false << QString::fromUtf8("\u00E4") << "6.5";
    QTest::newRow("superscript one swallowed")
        << "C"
        << "6.5" << false << QString::fromUtf8("\u00B9") << "6.5";
    QTest::newRow("a digit passes") << "C"
                                    << "6" << false << "5"
                                    << "65";
    // Adding a first mark is allowed even though it leaves the text ending in it.
    QTest::newRow("the mark passes in a field without one") << "C"
                                                            << "6" << false << "."
                                                            << "6.";
    QTest::newRow("a second mark swallowed") << "C"
                                             << "6.5" << false << "."
                                             << "6.5";
    // Each character is checked against the text as it stands after those accepted before it: 1,
    // the mark and 2 pass, the second mark goes, 3 passes, the accented letter and the blank go, 4
    // passes.
    QTest::newRow("each character judged in turn")
        << "C"
        << "" << false << QString::fromUtf8("1.2.3\u00E9 4") << "1.234";
    // Once the 2 has replaced "1.5" no mark is left, so the one that follows is the first again.
    // Checking the whole commit against the old text would lose it and give "25".
    QTest::newRow("the first character replaces the selection, the mark then passes")
        << "C"
        << "1.5" << true << "2.5"
        << "2.5";
    // Unlike the row above, the mark comes first, while the selected "1.5" still holds one. Typed
    // keys follow the same rule.
    QTest::newRow("a mark over a selected mark swallowed") << "C"
                                                           << "1.5" << true << "."
                                                           << "1.5";
    QTest::newRow("a swallowed commit leaves the selection") << "C"
                                                             << "7.0" << true << "x"
                                                             << "7.0";
    // Unicode counts this character as a decimal digit, so a filter that relies on QChar::isDigit
    // would let it in. Only the ASCII digits may pass.
    QTest::newRow("full-width digit swallowed")
        << "C"
        << "7" << false << QString::fromUtf8("\uFF17") << "7";
    // A QString stores this digit as two surrogates, and neither half may slip through alone.
    QTest::newRow("digit outside the basic plane swallowed")
        << "C"
        << "7" << false << QString::fromUtf8("\U0001D7D5") << "7";
    // A typed Enter sends the focus on, but the same characters in a commit must not; the focus
    // check in the test body watches this.
    QTest::newRow("a line break committed is no Enter") << "C"
                                                        << "7" << false << "\r\n"
                                                        << "7";
    // The 7 has to survive: a committed control character is neither inserted nor carried out.
    QTest::newRow("a backspace committed is no key") << "C"
                                                     << "7" << false << "\b"
                                                     << "7";
    QTest::newRow("de_DE: comma passes") << "de_DE"
                                         << "6" << false << ","
                                         << "6,";
    QTest::newRow("de_DE: dot swallowed") << "de_DE"
                                          << "6" << false << "."
                                          << "6";
}

void TestEntryLineEdit::composedTextPassesTheFilter() {
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, composed);
    QFETCH(QString, shown);
    // Has to come before the commit, which is judged by the locale's mark.
    QLocale::setDefault(QLocale(locale));
    // setText leaves the caret at the end, so the rows without a selection append what is
    // committed.
    field_->QLineEdit::setText(before);
    if (selectAll)
        field_->selectAll();

    commit(field_, composed);

    QCOMPARE(field_->QLineEdit::text(), shown);
    QCOMPARE(QApplication::focusWidget(), field_); // nothing composed moves the focus
    // Applies to the rows where a selection was made and the commit was swallowed whole. The text
    // alone would not show that the selection had been dropped.
    if (selectAll && shown == before)
        QCOMPARE(field_->selectedText(), before);
}

// An input method may commit text in place of characters before the caret (the letter it
// composed from, say); a commit the filter swallows whole replaces nothing.
void TestEntryLineEdit::commitThatReplacesText_data() {
    QTest::addColumn<QString>("composed");
    QTest::addColumn<QString>("shown"); // from "65", the "5" replaced
    QTest::newRow("swallowed whole: nothing replaced") << QString::fromUtf8("\u00E9") << "65";
    QTest::newRow("a digit replaces") << "7"
                                      << "67";
    // The accented letter goes and the 7 stays, so something is left to take the place of the 5.
    QTest::newRow("partly swallowed: the digit replaces") << QString::fromUtf8("\u00E97") << "67";
    // An empty commit with a replacement range is a plain deletion. It must be told apart from a
    // commit that became empty only through the filter, which leaves "65" alone.
    QTest::newRow("nothing committed: the text only goes") << ""
                                                           << "6";
}

void TestEntryLineEdit::commitThatReplacesText() {
    QFETCH(QString, composed);
    QFETCH(QString, shown);
    field_->QLineEdit::setText("65");
    QInputMethodEvent event;
    // The range starts one character before the caret and is one character long. With the caret
    // behind "65" that is the 5.
    event.setCommitString(composed, -1, 1);
    QApplication::sendEvent(field_, &event);
    QCOMPARE(field_->QLineEdit::text(), shown);
}

// Dead keys and input methods show what they compose before they commit it. A character the
// field would swallow must not show meanwhile, nor take away the selected text.
void TestEntryLineEdit::swallowedPreeditTextNeverShows() {
    QApplication::setCursorFlashTime(0); // a caret that never blinks, for comparing pictures
    field_->QLineEdit::setText("7.0");
    field_->selectAll();
    // Taken with the selection showing, so the later comparison notices both a drawn character and
    // a lost highlight.
    const QImage before = field_->grab().toImage();

    compose(field_, QString::fromUtf8("\u00E9"));
    // QLineEdit removes selected text when a composition begins, so the field has to stop the
    // swallowed character before the base class sees it.
    QCOMPARE(field_->selectedText(), QStringLiteral("7.0"));
    QCOMPARE(field_->grab().toImage(), before);
    // The commit that ends the composition is a separate event and must be harmless too.
    commit(field_, QString::fromUtf8("\u00E9"));
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("7.0"));
    QCOMPARE(field_->selectedText(), QStringLiteral("7.0"));

    // A digit being composed shows, in place of the selection, and goes in when committed.
    compose(field_, "5");
    // Guards against a filter that hides every composition: accepted characters have to be visible
    // while they are being composed.
    QVERIFY(field_->grab().toImage() != before);
    commit(field_, "5");
    // The 5 stands alone, so the selected "7.0" was replaced once and the digit was not inserted
    // twice.
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("5"));
}

void TestEntryLineEdit::doubleClickSelectsTheWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("on"); // the character double-clicked
    // The three rows for 7.5 hit the digit before the mark, the mark itself and the digit behind
    // it, as the selection must not depend on the character hit.
    QTest::newRow("7.5 on the 7") << "7.5" << 0;
    QTest::newRow("7.5 on the mark") << "7.5" << 1;
    QTest::newRow("7.5 on the 5") << "7.5" << 2;
    QTest::newRow("12.50 on the 0") << "12.50" << 4;
    // The mark stands in front of the character hit and still has to be selected with it.
    QTest::newRow(".5 on the 5") << ".5" << 1;
    QTest::newRow("100") << "100" << 1;
}

void TestEntryLineEdit::doubleClickSelectsTheWholeText() {
    QFETCH(QString, text);
    QFETCH(int, on);
    field_->QLineEdit::setText(text);
    // The point is worked out after the text is set, because it depends on where the characters
    // are drawn.
    QTest::mouseDClick(field_, Qt::LeftButton, Qt::NoModifier, overCharacter(field_, on));
    QCOMPARE(field_->selectedText(), text);
    // What is typed then replaces the whole number.
    press({typed("4.8")});
    // The mark in "4.8" gets through because the 4 has already replaced the old number together
    // with its mark.
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("4.8"));
}

// The pointer moving a pixel or two while the second click is still down is no drag.
void TestEntryLineEdit::doubleClickThatShakesKeepsTheWholeText() {
    field_->QLineEdit::setText("7.5");
    const QPoint at = overCharacter(field_, 2);
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(field_, Qt::LeftButton, Qt::NoModifier, at);
    // Built by hand because QTest::mouseDClick also releases the button, and the moves below have
    // to come before the release.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, field_->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &doubleClick);
    // The two moves go to different sides of the start, so a selection that followed the pointer
    // would shrink in one direction or the other.
    QTest::mouseMove(field_, at + QPoint(1, 1));
    QTest::mouseMove(field_, at - QPoint(2, 0));
    QTest::mouseRelease(field_, Qt::LeftButton, Qt::NoModifier, at - QPoint(2, 0));
    QCOMPARE(field_->selectedText(), QStringLiteral("7.5"));
}

// A dropped text would reach the field unchecked; the field takes none and starts no drag.
void TestEntryLineEdit::takesNoDrop() {
    field_->QLineEdit::setText("100");
    QVERIFY(!field_->acceptDrops());
    // Dragging the selected number out of the field is switched off as well, so a press on
    // selected text cannot start a move.
    QVERIFY(!field_->dragEnabled());

    QMimeData dropped;
    // A plain number, so the refusal cannot be put down to the content of the drop.
    dropped.setText("100");
    const QPoint at = field_->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dropped, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(field_, &enter);
    QVERIFY(!enter.isAccepted());
    // Sent although the enter event was refused, to check the drop on its own. Both copy and move
    // are offered, so the refusal does not hang on the action.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field_, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("100"));
}

void TestEntryLineEdit::pasteLosesItsTrailingLineBreak_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Every row runs once for each way of pasting, since the shortcuts and the menu may reach the
    // field by different routes. Seven texts in three ways make 21 rows.
    for (const char* how : {"Ctrl+V", "Shift+Insert", "context menu"}) {
        // Puts the way of pasting in front of the row name, which keeps the names distinct and
        // shows in a failure which route broke.
        const auto row = [how](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QString("%1: %2").arg(how, name)));
        };
        row("LF") << how << "7.2\n"
                  << "7.2";
        // The pair counts as a single line break: removing just the LF would leave "50\r".
        row("CR LF") << how << "50\r\n"
                     << "50";
        row("CR") << how << "50\r"
                  << "50";
        // Nothing remains to insert, yet the paste still replaces the selected "9.9", so the field
        // ends up empty.
        row("a line break alone") << how << "\n"
                                  << "";
        // One line break is removed, not all of them.
        row("the last of two") << how << "7\n\n"
                               << "7\n";
        // The break is not at the end, so the text arrives unchanged, with no part cut off or
        // joined.
        row("text after a line break stays") << how << "7\n2"
                                             << "7\n2";
        row("no line break") << how << "7.2"
                             << "7.2";
    }
}

void TestEntryLineEdit::pasteLosesItsTrailingLineBreak() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    field_->QLineEdit::setText("9.9");
    // With everything selected the paste replaces the old number, so the field afterwards shows
    // just what the paste brought.
    field_->selectAll();
    QGuiApplication::clipboard()->setText(pasted);

    if (how == "Ctrl+V") {
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "Shift+Insert") {
        QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // Requests the menu as a right click in the middle of the field would, with both local and
        // global position.
        QContextMenuEvent menuRequest(QContextMenuEvent::Mouse, field_->rect().center(),
                                      field_->mapToGlobal(field_->rect().center()));
        QApplication::sendEvent(field_, &menuRequest);
        QMenu* menu = nullptr;
        // The assignment is repeated with each try, so menu holds the popup as soon as one is
        // open. The cast also rejects any popup that is not a menu.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QAction* paste = nullptr;
        // Compares only the start of the label, because the shortcut may follow it in the action's
        // text.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste")))
                paste = action;
        QVERIFY(paste);
        // Triggered while the menu is still open, because the action belongs to it.
        paste->trigger();
        menu->close();
    }
    QCOMPARE(field_->QLineEdit::text(), shown);
}

// As QLineEdit keeps any paste: one step of the undo history, apart from the edits around it.
void TestEntryLineEdit::pasteWithoutItsLineBreakIsOneUndoStep() {
    // The line break is what makes this case special: taking it out after the paste as a second
    // edit would add a step to the history.
    QGuiApplication::clipboard()->setText("7.2\n");
    // Typing before and after the paste checks that it merges with neither: 1, then 7.2, then 5
    // gives "17.25".
    press({typed("1"), key(Qt::Key_V, Qt::ControlModifier), typed("5")});
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("17.25"));
    // Takes back only the typed 5.
    press({key(Qt::Key_Z, Qt::ControlModifier)});
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("17.2"));
    // Takes back the whole paste in one step, without an intermediate text that still holds the
    // line break.
    press({key(Qt::Key_Z, Qt::ControlModifier)});
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("1"));
    // Redo brings the paste back in its shortened form, not as it was on the clipboard.
    press({key(Qt::Key_Y, Qt::ControlModifier)});
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("17.2"));
}

TALOREN_WIDGET_TEST_MAIN(TestEntryLineEdit)
#include "tst_entry_line_edit.moc"
