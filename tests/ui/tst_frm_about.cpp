// The About dialog, opened through the main window's Help menu as the user opens it.

#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"
#include "ui/windows/about_text.h"
#include "ui/windows/frm_about.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QWindow>
#include <cmath>
#include <memory>

using TestSupport::MainWindowFixture;

namespace {

// The ways of pressing OK, one for each row of okHidesAndEnablesTheMainWindow.
enum class Press { Click, Space, Enter };

// Searches all top-level widgets by object name, hidden ones included. It returns null as long as
// the dialog has not been created.
QWidget* aboutDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmAbout"))
            return window;
    }
    return nullptr;
}

// Counts hidden dialogs too, so it shows both that the dialog is created late and that reopening
// makes no second one.
int aboutDialogCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->objectName() == QStringLiteral("frmAbout") ? 1 : 0;
    return count;
}

// Uses the dialog without a null check, so openAbout() must have run before. The same holds for
// text1().
QPushButton* okButton() {
    return aboutDialog()->findChild<QPushButton*>(QStringLiteral("AboutClose"));
}

QTextEdit* text1() {
    return aboutDialog()->findChild<QTextEdit*>(QStringLiteral("Text1"));
}

} // namespace

// Needed for the Press column of a data table, and placed before its first use there.
Q_DECLARE_METATYPE(Press)

class TestFrmAbout : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createdOnFirstUseOverADisabledMainWindow();
    void dialogDesign();
    void aboutTextLines();
    void textShowsEveryLineCentred();
    void focusStaysOnOK_data();
    void focusStaysOnOK();
    void escapeDoesNothing();
    void okHidesAndEnablesTheMainWindow_data();
    void okHidesAndEnablesTheMainWindow();
    void mainWindowTakesNoInputWhileAboutShows();
    void reopeningCentresOverTheMainWindowsCurrentPlace();
    void destroyingTheDialogEnablesTheMainWindow();

private:
    void openAbout();
    static QWidget* focused() { return QApplication::focusWidget(); }

    // A new main window for each test and each row, so the dialog starts out not created every
    // time.
    std::unique_ptr<MainWindowFixture> fixture_;
};

void TestFrmAbout::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    QVERIFY(fixture_->open());
}

void TestFrmAbout::cleanup() {
    // The order matters: the window is closed first, then the count can show that no dialog
    // outlived it, and the watchdog is read while the fixture that holds it still exists.
    fixture_->close(); // takes the dialog with it
    QCOMPARE(aboutDialogCount(), 0);
    // Any modal window the watchdog had to close fails the test here, even if the test body
    // noticed nothing.
    QVERIFY2(fixture_->watchdog.closed().isEmpty(),
             qPrintable("unexpected modal window: " + fixture_->unexpectedModals()));
    fixture_.reset();
}

// Goes through real mouse clicks on the menu bar and the menu entry. It returns once the dialog is
// active, so callers may rely on the effects of its activation.
void TestFrmAbout::openAbout() {
    QMenuBar* bar = fixture_->window()->menuBar();
    auto* help = fixture_->window()->findChild<QMenu*>(QStringLiteral("Help"));
    auto* about = fixture_->window()->findChild<QAction*>(QStringLiteral("HelpAbout"));
    // actionGeometry gives the place of the title within the bar, so the click needs no fixed
    // coordinates.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(help->menuAction()).center());
    // The entry can be clicked only once the menu is open.
    QTRY_VERIFY(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton, Qt::NoModifier, help->actionGeometry(about).center());
    QVERIFY(aboutDialog());
    QVERIFY(aboutDialog()->isVisible());
    // Being visible is not enough: the main window is disabled by the dialog's activation, which
    // the window system may deliver later.
    QTRY_VERIFY(aboutDialog()->isActiveWindow());
}

void TestFrmAbout::createdOnFirstUseOverADisabledMainWindow() {
    // Taken before the menu is used, so a dialog built together with the main window would fail
    // here.
    QCOMPARE(aboutDialogCount(), 0);
    openAbout();
    QCOMPARE(aboutDialogCount(), 1);
    // Its activation disabled the main window; the dialog itself stays usable.
    QVERIFY(!fixture_->window()->isEnabled());
    QVERIFY(aboutDialog()->isEnabled());
    QVERIFY(okButton()->isEnabled());
}

void TestFrmAbout::dialogDesign() {
    openAbout();
    QWidget* dialog = aboutDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("About Taloren Morvane"));

    // What its frame asks of the window manager is checked under a real one
    // (tst_window_manager). A system menu alone never reaches an X11 window manager's hints,
    // so its absence is checked here.
    QVERIFY(!(dialog->windowFlags() & Qt::WindowSystemMenuHint));
    // Fixed client area of 4905 x 5340 twips.
    QCOMPARE(dialog->size(), QSize(4905 / 15, 5340 / 15));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // No task-bar button of its own: it belongs to the main window.
    QCOMPARE(dialog->windowHandle()->transientParent(), fixture_->window()->windowHandle());

    QPushButton* ok = okButton();
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    // At 15 twips to a pixel this is x 118, y 315, width 81 and height 25.
    QCOMPARE(ok->geometry(), QRect(1770 / 15, 4725 / 15, 1215 / 15, 375 / 15));
    // Qt's own handling of Enter on a push button rests on these two properties. With both off,
    // the Enter row of okHidesAndEnablesTheMainWindow checks that the key works all the same.
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());

    QTextEdit* text = text1();
    QCOMPARE(text->geometry(), QRect(300 / 15, 285 / 15, 4260 / 15, 4590 / 15));
    QCOMPARE(text->frameShape(), QFrame::NoFrame);
    QVERIFY(text->isReadOnly());
    // With both scroll bars off the user has no bar to reach lines outside the 284 by 306 pixels
    // of the box.
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(text->palette().color(QPalette::Text), QColor(Qt::black));
    // The text may take part in the tab order, and still focusStaysOnOK expects Tab to end on the
    // button.
    QVERIFY(text->focusPolicy() & Qt::TabFocus);
}

void TestFrmAbout::aboutTextLines() {
    const QString text = QString::fromStdString(Gui::aboutText());
    // Checked first because the split below relies on it: the closing CR LF yields an empty last
    // element, and without it removeLast() would drop a real line.
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last CR LF
    // After the split a CR or LF left inside a line would be half of a broken pair.
    for (const QString& line : lines)
        QVERIFY2(!line.contains(u'\r') && !line.contains(u'\n'), qPrintable(line));

    // Seven lines of heading, blank lines included, and fourteen of disclaimer.
    QCOMPARE(lines.size(), 7 + 14);
    QCOMPARE(lines.at(0), QStringLiteral("Taloren Morvane"));
    QCOMPARE(lines.at(1), QStringLiteral("Version 1.00"));
    QCOMPARE(lines.at(2), QString());
    QVERIFY(lines.at(3).contains(QStringLiteral("2026")));
    QVERIFY(lines.at(3).contains(QStringLiteral("Taloren Morvane contributors")));
    QCOMPARE(lines.at(4), QString());
    QVERIFY(lines.at(5).contains(QStringLiteral("FREEWARE")));
    QCOMPARE(lines.at(6), QString());
    // From the FREEWARE line to the end everything is in capitals. The empty line among them
    // equals its own upper case and passes.
    const QStringList notices = lines.mid(5);
    for (const QString& line : notices)
        QCOMPARE(line, line.toUpper());
    // Joined into one string so that the words are found whichever line they stand on.
    const QString disclaimer = lines.mid(7).join(u' ');
    for (const QString& line : lines.mid(7))
        QVERIFY2(!line.isEmpty(), "the disclaimer has no empty line");
    QVERIFY(disclaimer.contains(QStringLiteral("WARRANTY")));
    QVERIFY(disclaimer.contains(QStringLiteral("LIABLE")));
}

void TestFrmAbout::textShowsEveryLineCentred() {
    openAbout();
    const QTextDocument* document = text1()->document();
    QStringList shown;
    // Walks the paragraphs of the document itself, so the check does not depend on how much of the
    // text is visible.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        shown << block.text();
        // The mask removes the vertical flags, which could otherwise make a centred paragraph
        // compare unequal.
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }
    QStringList expected = QString::fromStdString(Gui::aboutText()).split(QStringLiteral("\r\n"));
    QCOMPARE(shown, expected); // the last CR LF leaves an empty last line
}

void TestFrmAbout::focusStaysOnOK_data() {
    // Steps separated by blanks. The empty string means that nothing is done after opening.
    QTest::addColumn<QString>("action");
    QTest::newRow("on opening") << "";
    QTest::newRow("Tab") << "tab";
    QTest::newRow("Shift+Tab") << "backtab";
    QTest::newRow("Tab twice") << "tab tab";
    QTest::newRow("click on the text") << "click";
}

void TestFrmAbout::focusStaysOnOK() {
    QFETCH(QString, action);
    openAbout();
    // The focus can arrive a little after the activation, so this first check waits.
    QTRY_COMPARE(focused(), okButton());
    // Skipping empty parts matters for the first row: an empty action would otherwise yield one
    // empty step, which falls through to the mouse click.
    for (const QString& step : action.split(u' ', Qt::SkipEmptyParts)) {
        if (step == QStringLiteral("tab"))
            QTest::keyClick(focused(), Qt::Key_Tab);
        else if (step == QStringLiteral("backtab"))
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::mouseClick(text1()->viewport(), Qt::LeftButton);
        // Checked without waiting and after each step, so the focus may not rest on the text even
        // between two Tabs.
        QCOMPARE(focused(), okButton());
    }
    QVERIFY(aboutDialog()->isVisible());
}

void TestFrmAbout::escapeDoesNothing() {
    openAbout();
    QTRY_COMPARE(focused(), okButton());
    // Sent to the focused button and then to the dialog itself, so that neither one acts on the
    // key.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QTest::keyClick(aboutDialog(), Qt::Key_Escape);
    QVERIFY(aboutDialog()->isVisible());
    // A dialog that stayed visible but gave the main window back would slip past the check above.
    QVERIFY(!fixture_->window()->isEnabled());
    // Nor does a request to close the window, which has no close button.
    QVERIFY(!aboutDialog()->close());
    QVERIFY(aboutDialog()->isVisible());
}

void TestFrmAbout::okHidesAndEnablesTheMainWindow_data() {
    QTest::addColumn<Press>("press");
    QTest::newRow("click on OK") << Press::Click;
    QTest::newRow("space bar on OK") << Press::Space;
    QTest::newRow("Enter on OK") << Press::Enter;
}

void TestFrmAbout::okHidesAndEnablesTheMainWindow() {
    QFETCH(Press, press);
    // Not the first control, so the focus cannot come back there by chance.
    auto* txtVolume = fixture_->window()->findChild<QLineEdit*>(QStringLiteral("txtVolume"));
    QTest::mouseClick(txtVolume, Qt::LeftButton);
    // Leaves an unfinished entry in the field, which must survive the visit to the dialog.
    QTest::keyClicks(txtVolume, "1");
    openAbout();
    QTRY_COMPARE(focused(), okButton());

    switch (press) {
    case Press::Click:
        QTest::mouseClick(okButton(), Qt::LeftButton);
        break;
    case Press::Space:
        QTest::keyClick(okButton(), Qt::Key_Space);
        break;
    // Sends the main Return key, with the focus already on OK.
    case Press::Enter:
        QTest::keyClick(okButton(), Qt::Key_Return);
        break;
    }

    QVERIFY(!aboutDialog()->isVisible());
    QCOMPARE(aboutDialogCount(), 1); // hidden, not destroyed
    // Checked at once: OK itself has to enable the main window, before any later event could do
    // it.
    QVERIFY(fixture_->window()->isEnabled());
    // The keyboard is back where it was, and the field takes keys again, unchecked so far.
    QTRY_COMPARE(focused(), txtVolume);
    // Typed behind the 1 to make "100". If opening the dialog had counted as leaving the field, or
    // the text had come back selected, the result would differ.
    QTest::keyClicks(focused(), "00");
    QCOMPARE(txtVolume->text(), QStringLiteral("100"));
}

void TestFrmAbout::mainWindowTakesNoInputWhileAboutShows() {
    openAbout();
    auto* txtPH = fixture_->window()->findChild<QLineEdit*>(QStringLiteral("txtPH"));
    auto* txtConc = fixture_->window()->findChild<QLineEdit*>(QStringLiteral("txtConc"));

    // The events go straight to the disabled controls, past the dialog. QWidget drops key and
    // mouse input while it is disabled, and that is what this relies on.
    QTest::keyClicks(txtPH, "7");
    QTest::keyClick(txtPH, Qt::Key_Tab);
    QTest::mouseClick(txtConc, Qt::LeftButton);
    QMenuBar* bar = fixture_->window()->menuBar();
    auto* help = fixture_->window()->findChild<QMenu*>(QStringLiteral("Help"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(help->menuAction()).center());

    QCOMPARE(txtPH->text(), QString());
    // An empty list shows that neither the 7 nor the Tab set off any work in the main window.
    QCOMPARE(fixture_->window()->findChild<QListWidget*>(QStringLiteral("lstBuffers"))->count(), 0);
    QVERIFY(!help->isVisible());
    QVERIFY(!QApplication::activePopupWidget());
    // The clicks on the main window must not draw the focus away from the dialog either.
    QCOMPARE(focused(), okButton());

    // After OK it works again.
    QTest::mouseClick(okButton(), Qt::LeftButton);
    QTRY_COMPARE(focused(), txtPH);
    QTest::keyClicks(txtPH, "7");
    QTest::keyClick(txtPH, Qt::Key_Tab);
    // The added ".0" shows that leaving the field is handled again, not merely that keys arrive.
    QCOMPARE(txtPH->text(), QStringLiteral("7.0"));
}

void TestFrmAbout::reopeningCentresOverTheMainWindowsCurrentPlace() {
    const auto expectCentred = [this] {
        // Frame geometry on both sides, so that title bars and borders count in the centring.
        const QRect main = fixture_->window()->frameGeometry();
        const QRect dialog = aboutDialog()->frameGeometry();
        const auto centred = [](int start, int mainSize, int dialogSize) {
            // Half pixels round to the even neighbour. With start 100 and sizes 640 and 327 the
            // sum is 256.5 and gives 256; with start 101 it is 257.5 and gives 258. Integer
            // division would miss the second case.
            return static_cast<int>(std::nearbyint(start + (mainSize - dialogSize) / 2.0));
        };
        QCOMPARE(dialog.left(), centred(main.left(), main.width(), dialog.width()));
        QCOMPARE(dialog.top(), centred(main.top(), main.height(), dialog.height()));
    };

    openAbout();
    QWidget* first = aboutDialog();
    expectCentred();
    QTest::mouseClick(okButton(), Qt::LeftButton);

    // Different distances across and down, so a place kept from the first opening or mixed-up axes
    // would show.
    fixture_->window()->move(fixture_->window()->pos() + QPoint(143, 71));
    // The main window has to be active again before its menu is clicked; hiding the dialog does
    // not guarantee that at once.
    QTRY_VERIFY(fixture_->window()->isActiveWindow());
    openAbout();
    // The same object comes back, so the dialog has to centre itself on each showing and not only
    // when it is created.
    QCOMPARE(aboutDialog(), first);
    QVERIFY(!fixture_->window()->isEnabled());
    expectCentred();
    QTest::mouseClick(okButton(), Qt::LeftButton);
}

void TestFrmAbout::destroyingTheDialogEnablesTheMainWindow() {
    // A plain widget serves as owner, declared before the dialog so that it is still there when
    // the dialog is destroyed.
    QWidget owner;
    owner.show();
    auto about = std::make_unique<Gui::FrmAbout>(owner);
    about->show();
    about->activateWindow();
    // Waits for the activation to disable the owner; without this the final check would pass even
    // if nothing had happened.
    QTRY_VERIFY(!owner.isEnabled());

    // Destroys the dialog while it is showing, without OK. If only the button enabled the owner,
    // the owner would stay disabled with nothing left to release it.
    about.reset();

    QVERIFY(owner.isEnabled());
}

TALOREN_WIDGET_TEST_MAIN(TestFrmAbout)
#include "tst_frm_about.moc"
