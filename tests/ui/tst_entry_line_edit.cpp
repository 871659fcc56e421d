// The numeric entry field on its own: which typed keys reach it, that editing keys keep working,
// where Enter sends the focus, and which focus changes count as leaving the field.

#include "tests/support/recording_desktop.h"
#include "tests/support/widget_test_main.h"
#include "ui/controls/entry_line_edit.h"

#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <memory>

using TestSupport::RecordingDesktop;

namespace {

// One key press: a key with its modifiers, or text typed key by key.
struct Keystroke {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
};
using Keystrokes = QList<Keystroke>;

Keystroke typed(const QString& text) {
    return {Qt::Key_unknown, Qt::NoModifier, text};
}
Keystroke key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return {key, modifiers, {}};
}

} // namespace

Q_DECLARE_METATYPE(Keystrokes)

class TestEntryLineEdit : public QObject {
    Q_OBJECT

private slots:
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

private:
    void press(const Keystrokes& keys);

    RecordingDesktop desktop_;
    std::unique_ptr<QWidget> window_;
    Gui::EntryLineEdit* field_ = nullptr;
    Gui::EntryLineEdit* next_ = nullptr;
};

void TestEntryLineEdit::init() {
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
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    field_->setFocus();
    QCOMPARE(QApplication::focusWidget(), field_);
}

void TestEntryLineEdit::cleanup() {
    window_.reset();
    QLocale::setDefault(QLocale::c());
}

void TestEntryLineEdit::press(const Keystrokes& keys) {
    for (const Keystroke& stroke : keys) {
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
    QTest::newRow("second mark swallowed") << "C" << Keystrokes{typed("1.2.3")} << "1.23";
    QTest::newRow("C: comma swallowed") << "C" << Keystrokes{typed("6,5")} << "65";
    QTest::newRow("non-ASCII character swallowed")
        << "C" << Keystrokes{typed(QString::fromUtf8("6\u00B05"))} << "65";
    QTest::newRow("de_DE: comma is the mark") << "de_DE" << Keystrokes{typed("6,5")} << "6,5";
    QTest::newRow("de_DE: dot swallowed") << "de_DE" << Keystrokes{typed("6.5")} << "65";
    QTest::newRow("backspace passes")
        << "C" << Keystrokes{typed("123"), key(Qt::Key_Backspace)} << "12";
    QTest::newRow("backspace in an empty field")
        << "C" << Keystrokes{key(Qt::Key_Backspace), typed("4")} << "4";
    QTest::newRow("after backspace the mark may come again")
        << "C" << Keystrokes{typed("1."), key(Qt::Key_Backspace), typed(".5")} << "1.5";
}

void TestEntryLineEdit::typedKeys() {
    QFETCH(QString, locale);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));

    press(keys);

    QCOMPARE(field_->QLineEdit::text(), shown);
}

void TestEntryLineEdit::secondMarkIsSwallowedEvenOverASelectedMark() {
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
    QTest::newRow("Left and Delete")
        << Keystrokes{typed("123"), key(Qt::Key_Left), key(Qt::Key_Left), key(Qt::Key_Delete)}
        << "13";
    QTest::newRow("End after Home")
        << Keystrokes{typed("12"), key(Qt::Key_Home), key(Qt::Key_End), typed("3")} << "123";
    QTest::newRow("Ctrl+A selects all, a digit replaces it")
        << Keystrokes{typed("12"), key(Qt::Key_A, Qt::ControlModifier), typed("9")} << "9";
    QTest::newRow("Ctrl+C then Ctrl+V pastes")
        << Keystrokes{typed("12"), key(Qt::Key_A, Qt::ControlModifier),
                      key(Qt::Key_C, Qt::ControlModifier), key(Qt::Key_End),
                      key(Qt::Key_V, Qt::ControlModifier)}
        << "1212";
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
    next_->setEnabled(nextEnabled);
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    QSignalSpy returned(field_, &QLineEdit::returnPressed);

    QTest::keyClicks(field_, "7");
    QTest::keyClick(field_, enter);

    QCOMPARE(QApplication::focusWidget(), nextEnabled ? next_ : field_);
    QCOMPARE(left.count(), nextEnabled ? 1 : 0);
    // Enter is handed on, not swallowed.
    QCOMPARE(returned.count(), 1);
    QCOMPARE(field_->QLineEdit::text(), QStringLiteral("7"));
}

void TestEntryLineEdit::leavingIsReported_data() {
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("reported");
    QTest::newRow("Tab") << Qt::TabFocusReason << true;
    QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
    QTest::newRow("mouse click elsewhere") << Qt::MouseFocusReason << true;
    QTest::newRow("access key") << Qt::ShortcutFocusReason << true;
    QTest::newRow("focus set by the program") << Qt::OtherFocusReason << true;
    QTest::newRow("another window activated") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup opened") << Qt::PopupFocusReason << false;
    QTest::newRow("menu bar entered") << Qt::MenuBarFocusReason << false;
}

void TestEntryLineEdit::leavingIsReported() {
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, reported);
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    next_->setFocus(reason);
    QCOMPARE(left.count(), reported ? 1 : 0);
}

void TestEntryLineEdit::popupMenuIsNoLeaving() {
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(field_->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(menu.isVisible());
    menu.close();
    QCOMPARE(left.count(), 0);
}

void TestEntryLineEdit::disablingTheWindowIsNoLeaving() {
    QSignalSpy left(field_, &Gui::EntryLineEdit::lostFocus);
    window_->setEnabled(false); // as a dialog does with the main window
    QVERIFY(!field_->hasFocus());
    window_->setEnabled(true);
    QCOMPARE(left.count(), 0);
}

void TestEntryLineEdit::textIsUtf8() {
    field_->QLineEdit::setText(QString::fromUtf8("5\u00A0\u00B5l"));
    QCOMPARE(field_->text(), std::string("5\xC2\xA0\xC2\xB5l"));
    field_->setText(std::string("6,5 \xE2\x80\xAF"));
    QCOMPARE(field_->QLineEdit::text(), QString::fromUtf8("6,5 \u202F"));
    QCOMPARE(field_->formatPattern(), std::string("###0.0"));
}

void TestEntryLineEdit::longPasteArrivesWhole() {
    // Cut to QLineEdit's default 32767 characters, 40000 nines would lose their tail and the
    // field would hold a different number from the one pasted.
    const QString pasted(40000, QLatin1Char('9'));
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field_->QLineEdit::text().size(), pasted.size());
}

TALOREN_WIDGET_TEST_MAIN(TestEntryLineEdit)
#include "tst_entry_line_edit.moc"
