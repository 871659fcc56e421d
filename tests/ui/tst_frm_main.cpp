// The main window driven like a user: keys and clicks on the real widgets, checked on what the
// window then shows. Message boxes go to a recording desktop, so nothing ever blocks.

#include "core/buffer_search.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/qt_desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <cmath>
#include <memory>

using TestSupport::MainWindowFixture;

namespace {

// Expected whenever no recipe can be shown: at the start, while concentration or volume is empty,
// after a refused value and after a search that finds nothing.
const QString neutralCaption = QStringLiteral("Recipe");
// Stands in the list as its only row after a search without result; noSuitableBuffers compares the
// whole list with it.
const QString noBuffers = QStringLiteral("(no suitable buffers found)");

// The ways valueOutOfRange leaves a field: the Tab key, the Return key, or a mouse click on row 0
// of the list.
enum class Leave { Tab, Enter, ClickOnList };

} // namespace

// QTest::addColumn and QFETCH need Leave as a registered type. The macro has to stand at global
// scope, after the enum and before its first use as a column.
Q_DECLARE_METATYPE(Leave)

class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void pH7ListsSuitableBuffersAndSelectsTheFirst();
    void choosingAnEntryShowsItsRecipe();
    void noSuitableBuffers_data();
    void noSuitableBuffers();
    void valueOutOfRange_data();
    void valueOutOfRange();
    void outOfRangePHWithTheRealMessageBox();
    void refusedFieldTakingTheFocusBackLeavesNoOtherField();
    void menusAndOtherWindowsAreNoLeaving();
    void leavingPHAgainSelectsTheFirstEntryAgain();
    void enterInTheListGoesBackToPH();
    void enterMovesOn_data();
    void enterMovesOn();
    void tabOrder_data();
    void tabOrder();
    void recipeTextIsNotReachedByTab();
    void keystrokesThroughTheFields_data();
    void keystrokesThroughTheFields();
    void commaLocaleEndToEnd();
    void centreOverMain_data();
    void centreOverMain();

private:
    // The lookups go through fixture_, so they work only between init() and cleanup().
    QLineEdit* field(const char* name) const { return fixture_->child<QLineEdit>(name); }
    QListWidget* list() const { return fixture_->child<QListWidget>("lstBuffers"); }
    QString caption() const { return fixture_->child<QLabel>("lblRecipe")->text(); }
    QString recipe() const { return fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText(); }
    QStringList entries() const;
    QStringList entryNames() const;
    // Row of the first selected entry, or -1 when nothing is selected.
    int selectedRow() const;

    static QWidget* focused() { return QApplication::focusWidget(); }
    // The focus is read once per call, so the whole text goes to the widget that had the focus
    // when the call began.
    static void type(const QString& keys) { QTest::keyClicks(focused(), keys); }
    // The focus is looked up anew for each key. After press(Qt::Key_Tab) the next type() therefore
    // lands in the field that Tab moved to.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }
    // Clicks the middle of the widget. The click moves the focus as a user's would, so the field
    // that had it is left and runs its check.
    void clickInto(const char* name) const {
        QTest::mouseClick(fixture_->child(name), Qt::LeftButton);
    }
    void clickEntry(int row) const;

    std::unique_ptr<MainWindowFixture> fixture_;
};

// Runs before every test function and every data row, so each starts with a new window. The C
// locale comes first, so that "." is the decimal mark unless a test changes it.
void TestFrmMain::init() {
    QLocale::setDefault(QLocale::c());
    fixture_ = std::make_unique<MainWindowFixture>();
    QVERIFY(fixture_->open());
}

// Also runs after a failed test. QVERIFY2 returns at once when it fails, so the locale is put back
// before it; otherwise the German locale of commaLocaleEndToEnd could reach the next test. A test
// that expects a real modal window has to clear the watchdog's record itself. If the check fails,
// reset() is skipped and the next init() replaces the fixture.
void TestFrmMain::cleanup() {
    fixture_->close();
    QLocale::setDefault(QLocale::c());
    QVERIFY2(fixture_->watchdog.closed().isEmpty(),
             qPrintable("unexpected modal window: " + fixture_->unexpectedModals()));
    fixture_.reset();
}

QStringList TestFrmMain::entries() const {
    QStringList texts;
    for (int row = 0; row < list()->count(); ++row)
        texts << list()->item(row)->text();
    return texts;
}

// Cuts each entry at its first blank, which works because the name is padded with blanks: "PIPES",
// 13 blanks, tabs and "  7.10" give "PIPES". A name with a blank in it would be cut short.
QStringList TestFrmMain::entryNames() const {
    QStringList names;
    for (const QString& entry : entries())
        names << entry.section(u' ', 0, 0);
    return names;
}

// The empty case has to be caught first, since front() must not be called on an empty list.
int TestFrmMain::selectedRow() const {
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    return selected.isEmpty() ? -1 : list()->row(selected.front());
}

// The click goes to the viewport because visualItemRect() gives viewport coordinates. The row must
// exist and be in view.
void TestFrmMain::clickEntry(int row) const {
    QListWidget* buffers = list();
    QTest::mouseClick(buffers->viewport(), Qt::LeftButton, Qt::NoModifier,
                      buffers->visualItemRect(buffers->item(row)).center());
}

void TestFrmMain::startState() {
    // The table was filled while the window was created, before it was shown.
    QCOMPARE(int(BufferData::bufferCount), 34);

    QCOMPARE(fixture_->window()->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(fixture_->window()->windowTitle(), QStringLiteral("Taloren Morvane"));
    for (const char* name : {"txtPH", "txtConc", "txtVolume"})
        QVERIFY2(field(name)->text().isEmpty(), name);
    QCOMPARE(caption(), neutralCaption);
    QCOMPARE(recipe(), QString());
    QCOMPARE(list()->count(), 0);
    // An empty list is still enabled here; it is disabled only once a search has found nothing.
    QVERIFY(list()->isEnabled());
    QCOMPARE(focused(), field("txtPH"));
}

void TestFrmMain::pH7ListsSuitableBuffersAndSelectsTheFirst() {
    type("7");
    press(Qt::Key_Tab);

    // Leaving the field rewrites the typed "7" with one decimal.
    QCOMPARE(field("txtPH")->text(), QStringLiteral("7.0"));
    QCOMPARE(entryNames(), QStringList({"ACES", "ADA", "PIPES", "Phosphate", "BES", "MOPS"}));
    // The name is padded to 18 characters, here 5 letters and 13 blanks, followed by two tabs and
    // the pKa with two decimals, right-aligned in six places.
    QCOMPARE(entries().at(2), QString("PIPES" + QString(13, u' ') + "\t\t" + "  7.10"));
    // The first entry is selected by the search itself, while the focus goes on to the
    // concentration field.
    QCOMPARE(selectedRow(), 0);
    QCOMPARE(focused(), field("txtConc"));
    // Concentration and volume are still empty.
    QCOMPARE(caption(), neutralCaption);
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestFrmMain::choosingAnEntryShowsItsRecipe() {
    // Fills the three fields and leaves each, so the reformatted texts and the search result can
    // be checked straight away.
    fixture_->enter("6.5", "50", "100");
    QCOMPARE(field("txtConc")->text(), QStringLiteral("50.00"));
    QCOMPARE(field("txtVolume")->text(), QStringLiteral("100"));
    QCOMPARE(entryNames(), QStringList({"Bis-tris", "Citrate", "MES", "ADA", "ACES"}));
    // Leaving the volume field already showed the recipe of the first entry.
    QCOMPARE(caption(), QStringLiteral("Recipe for Bis-tris buffer:"));

    // Row 2 is MES in the order checked above.
    clickEntry(2);

    QCOMPARE(selectedRow(), 2);
    QCOMPARE(caption(), QStringLiteral("Recipe for MES buffer:"));
    // 100 ml of 50 mM is 5 mmol, and the expected 0.9760 g corresponds to 195.2 g/mol. The
    // comparison is exact, blanks and spelling included, so any change to the wording of the
    // recipe must be made here too.
    const QStringList expected{
        "To obtain 100 ml of 50 mM MES buffer (pKa 6.21)",
        "",
        "Dissolve 0.9760 g free acid in about 80 ml of pure water",
        QString::fromUtf8("Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C"),
        "Make up volume to 100 ml",
        "",
        "ATTENTION",
        "Be aware that the pH will change with temparature , buffer additives,...",
    };
    // Each CR LF is one line break on the screen.
    QCOMPARE(recipe().split(u'\n'), expected);
    // toPlainText() also turns a soft break inside a block into a newline, so the split alone
    // would not show that the eight lines are eight separate blocks.
    QCOMPARE(fixture_->child<QPlainTextEdit>("txtRecipe")->document()->blockCount(), 8);

    // Arrow keys change the selection as well.
    clickEntry(2);
    // The click before it put the focus into the list, so Down moves from row 2 to row 3, which is
    // ADA.
    press(Qt::Key_Down);
    QCOMPARE(caption(), QStringLiteral("Recipe for ADA buffer:"));
}

void TestFrmMain::noSuitableBuffers_data() {
    QTest::addColumn<QString>("pH");
    QTest::newRow("pH 11.7: no pKa within 0.5") << "11.7";
    QTest::newRow("pH 13: upper bound accepted, nothing found") << "13";
    // 0 lies below the accepted minimum of 1, yet an empty field is not refused: the test expects
    // the "nothing found" row and no message.
    QTest::newRow("emptied pH field searches pH 0") << "";
}

void TestFrmMain::noSuitableBuffers() {
    QFETCH(QString, pH);
    // Starts from a search that succeeds and shows a recipe, so the test can tell that the old
    // entries, selection and recipe are really cleared.
    fixture_->enter("7", "50", "100");
    QCOMPARE(caption(), QStringLiteral("Recipe for ACES buffer:"));

    clickInto("txtPH");
    press(Qt::Key_A, Qt::ControlModifier);
    // Empties the field explicitly, because the row with an empty pH types nothing that could
    // replace the old value.
    press(Qt::Key_Delete);
    type(pH);
    press(Qt::Key_Tab);

    QCOMPARE(entries(), QStringList{noBuffers});
    QVERIFY(!list()->isEnabled());
    QCOMPARE(selectedRow(), -1);
    QCOMPARE(caption(), neutralCaption);
    QCOMPARE(recipe(), QString());
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestFrmMain::valueOutOfRange_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("message");

    // The bounds themselves belong to the range, so the rows below use values just outside them,
    // such as 0.99, 251, 9 and 501.
    const QString pHRange = "Please Enter a numeric value between 1 and 13";
    const QString concRange = "Please Enter a numeric value between 1 and 250";
    const QString volumeRange = "Please Enter a numeric value between 10 and 500";
    QTest::newRow("pH 14, Tab") << QByteArray("txtPH") << "14" << Leave::Tab << pHRange;
    QTest::newRow("pH 14, Enter") << QByteArray("txtPH") << "14" << Leave::Enter << pHRange;
    QTest::newRow("pH 14, click on the list")
        << QByteArray("txtPH") << "14" << Leave::ClickOnList << pHRange;
    QTest::newRow("pH 0.99 below the range")
        << QByteArray("txtPH") << "0.99" << Leave::Tab << pHRange;
    // With one decimal 13.04 would become 13.0 and pass, so the range has to be checked on the
    // value as typed.
    QTest::newRow("pH 13.04: checked before reformatting")
        << QByteArray("txtPH") << "13.04" << Leave::Tab << pHRange;
    QTest::newRow("concentration 251") << QByteArray("txtConc") << "251" << Leave::Tab << concRange;
    QTest::newRow("concentration .5") << QByteArray("txtConc") << ".5" << Leave::Enter << concRange;
    QTest::newRow("volume 9") << QByteArray("txtVolume") << "9" << Leave::Tab << volumeRange;
    QTest::newRow("volume 501, click on the list")
        << QByteArray("txtVolume") << "501" << Leave::ClickOnList << volumeRange;
}

void TestFrmMain::valueOutOfRange() {
    QFETCH(QByteArray, name);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, message);

    // A valid search and a recipe come first, so the checks below can tell what a refusal keeps,
    // the list, from what it clears, the recipe.
    fixture_->enter("7", "50", "100");
    clickEntry(1);
    QCOMPARE(caption(), QStringLiteral("Recipe for ADA buffer:"));
    const QStringList listBefore = entries();

    clickInto(name.constData());
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete); // a typed mark would not replace the selected one
    type(typed);
    switch (leave) {
    case Leave::Tab:
        press(Qt::Key_Tab);
        break;
    case Leave::Enter:
        press(Qt::Key_Return);
        break;
    case Leave::ClickOnList:
        clickEntry(0);
        break;
    }

    // Comparing the whole list of messages also proves that the box came only once, although the
    // focus leaves the field and is put back into it.
    QCOMPARE(fixture_->desktop.messages, QStringList{message});
    QCOMPARE(field(name.constData())->text(), QString());
    QCOMPARE(focused(), field(name.constData()));
    // The list keeps the previous search; the emptied field makes the recipe neutral.
    QCOMPARE(entries(), listBefore);
    // No particular row is required: row 1 was selected before, but one of the ways to leave
    // clicks row 0.
    QVERIFY(selectedRow() >= 0);
    QCOMPARE(caption(), neutralCaption);
    QCOMPARE(recipe(), QString());
}

void TestFrmMain::outOfRangePHWithTheRealMessageBox() {
    Gui::QtDesktop realDesktop;
    // Opens the window again, this time with the desktop that shows real message boxes instead of
    // the recording one.
    QVERIFY(fixture_->open(realDesktop));
    type("7");
    press(Qt::Key_Tab);
    const QStringList listBefore = entries();

    clickInto("txtPH");
    press(Qt::Key_A, Qt::ControlModifier);
    // The digits replace the selected text, so no Delete is needed here as it is in
    // valueOutOfRange, where one value starts with the decimal mark.
    type("14");
    press(Qt::Key_Tab); // the watchdog answers the box that opens in here

    QCOMPARE(fixture_->watchdog.closedTexts(),
             QStringList{"Please Enter a numeric value between 1 and 13"});
    QCOMPARE(fixture_->watchdog.closed().front().title, QStringLiteral("Taloren Morvane"));
    // Forgets the expected box. Otherwise the last check of this test and the one in cleanup()
    // would report it as unexpected.
    fixture_->watchdog.clear();
    QCOMPARE(field("txtPH")->text(), QString());
    // Closing a real window hands the focus back through the event loop, so the test polls for it
    // instead of checking at once.
    QTRY_COMPARE(focused(), field("txtPH"));
    QCOMPARE(entries(), listBefore);
    QCOMPARE(caption(), neutralCaption);

    // The emptied field takes input again, and a valid value is not refused.
    type("6.5");
    press(Qt::Key_Tab);
    QCOMPARE(entryNames().front(), QStringLiteral("Bis-tris"));
    QCOMPARE(focused(), field("txtConc"));
    QVERIFY(fixture_->watchdog.closed().isEmpty());
}

void TestFrmMain::refusedFieldTakingTheFocusBackLeavesNoOtherField() {
    fixture_->enter("7", "50", "100");
    // Row 2 is chosen because a search by txtPH would select row 0, which makes an unwanted one
    // visible.
    clickEntry(2);
    clickInto("txtConc");
    press(Qt::Key_A, Qt::ControlModifier);
    type("300");

    // The click gives txtPH the focus for a moment; the refusal takes it back at once, and
    // txtPH, never really entered, must not run its own leaving (which would reselect entry 0).
    clickInto("txtPH");

    // A single message shows that taking the focus back did not start a second check of either
    // field.
    QCOMPARE(fixture_->desktop.messages,
             QStringList{"Please Enter a numeric value between 1 and 250"});
    QCOMPARE(focused(), field("txtConc"));
    QCOMPARE(selectedRow(), 2);
    QCOMPARE(field("txtPH")->text(), QStringLiteral("7.0"));
}

void TestFrmMain::menusAndOtherWindowsAreNoLeaving() {
    type("7"); // not left yet, so neither reformatted nor searched

    auto* bar = fixture_->window()->menuBar();
    // Found by its object name, not by the title shown in the menu bar.
    auto* file = fixture_->window()->findChild<QMenu*>("file");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(file->menuAction()).center());
    // The menu is a window of its own, so the test waits until it is shown, and further down until
    // it is hidden.
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape); // closes the menu, the menu bar stays active
    QTRY_VERIFY(!file->isVisible());
    // press() sends its key to the focused widget, so the next Escape reaches the menu bar only if
    // the bar has the focus here.
    QCOMPARE(focused(), bar);
    press(Qt::Key_Escape); // leaves the menu bar
    QCOMPARE(focused(), field("txtPH"));

    // A second top-level window takes the activation away, so txtPH loses the focus without the
    // user having moved to another field.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    fixture_->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture_->window()));

    // "7" instead of "7.0" shows that the field was not reformatted, and the empty list that no
    // search ran.
    QCOMPARE(field("txtPH")->text(), QStringLiteral("7"));
    QCOMPARE(list()->count(), 0);
    QTRY_COMPARE(focused(), field("txtPH"));
}

void TestFrmMain::leavingPHAgainSelectsTheFirstEntryAgain() {
    fixture_->enter("7", "50", "100");
    clickEntry(2);
    QCOMPARE(caption(), QStringLiteral("Recipe for PIPES buffer:"));

    // The pH is entered and left unchanged. The search runs all the same, so the choice of PIPES
    // gives way to row 0.
    clickInto("txtPH");
    press(Qt::Key_Tab);

    QCOMPARE(selectedRow(), 0);
    QCOMPARE(caption(), QStringLiteral("Recipe for ACES buffer:"));
}

void TestFrmMain::enterInTheListGoesBackToPH() {
    fixture_->enter("6.5", "50", "100");
    // Leaving the volume field with Tab has already moved the focus into the list, so the arrow
    // keys need no click first.
    QCOMPARE(focused(), list());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const QStringList listBefore = entries();
    const QString recipeBefore = recipe();
    QCOMPARE(caption(), QStringLiteral("Recipe for MES buffer:"));

    // Return only moves the focus. Unlike leaving txtPH, it starts no search, so row 2 and its
    // recipe must stay.
    press(Qt::Key_Return);

    QCOMPARE(focused(), field("txtPH"));
    QCOMPARE(entries(), listBefore);
    QCOMPARE(selectedRow(), 2);
    QCOMPARE(caption(), QStringLiteral("Recipe for MES buffer:"));
    QCOMPARE(recipe(), recipeBefore);
}

void TestFrmMain::enterMovesOn_data() {
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QByteArray>("lastStop");
    // 12.9 is within the accepted range but finds no buffer, so the list is disabled and cannot
    // take the focus.
    QTest::newRow("list enabled: Enter runs on into the list") << "7" << QByteArray("lstBuffers");
    QTest::newRow("list disabled: Enter stays in the volume field")
        << "12.9" << QByteArray("txtVolume");
}

void TestFrmMain::enterMovesOn() {
    QFETCH(QString, pH);
    QFETCH(QByteArray, lastStop);

    type(pH);
    press(Qt::Key_Return);
    QCOMPARE(focused(), field("txtConc"));
    QVERIFY(!field("txtPH")->text().isEmpty()); // left, so reformatted
    type("20");
    press(Qt::Key_Enter); // the keypad's Enter alike
    QCOMPARE(focused(), field("txtVolume"));
    QCOMPARE(field("txtConc")->text(), QStringLiteral("20.00"));
    type("250");
    press(Qt::Key_Return);
    // The last Return tries to go on to the list: it arrives there for pH 7, while for 12.9 the
    // focus stays in txtVolume.
    QCOMPARE(focused(), fixture_->child(lastStop.constData()));
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

void TestFrmMain::tabOrder_data() {
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QList<QByteArray>>("order");
    // Each order starts with the stop after txtPH and names txtConc twice, which shows that Tab
    // runs in a circle.
    QTest::newRow("list enabled") << "7"
                                  << QList<QByteArray>{"txtConc", "txtVolume", "lstBuffers",
                                                       "txtPH", "txtConc"};
    QTest::newRow("list disabled is skipped")
        << "11.7" << QList<QByteArray>{"txtConc", "txtVolume", "txtPH", "txtConc"};
}

void TestFrmMain::tabOrder() {
    QFETCH(QString, pH);
    QFETCH(QList<QByteArray>, order);

    type(pH);
    for (const QByteArray& next : order) {
        // Concentration and volume stay empty on the way round. An empty field is not refused, so
        // Tab gets past it.
        press(Qt::Key_Tab);
        QCOMPARE(focused(), fixture_->child(next.constData()));
    }
    // Shift+Tab walks back the same way.
    for (auto back = order.crbegin() + 1; back != order.crend(); ++back) {
        // The walk back starts one before the last stop, where the focus already is: with the list
        // enabled it visits txtPH, lstBuffers, txtVolume and txtConc. Qt reports Shift+Tab as
        // Key_Backtab with the Shift modifier.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), fixture_->child(back->constData()));
    }
}

void TestFrmMain::recipeTextIsNotReachedByTab() {
    auto* text = fixture_->child<QPlainTextEdit>("txtRecipe");
    QVERIFY(text->isReadOnly());
    // ClickFocus leaves the widget out of the tab chain but still lets a mouse click focus it.
    QCOMPARE(text->focusPolicy(), Qt::ClickFocus);

    // A click gives it the focus (so its text can be selected); Tab leaves it again.
    fixture_->enter("7", "50", "100");
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QCOMPARE(focused(), text);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), field("txtPH"));
    // Typing into it changes nothing.
    const QString before = recipe();
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    type("abc");
    QCOMPARE(recipe(), before);
}

void TestFrmMain::keystrokesThroughTheFields_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("pH: letters and blanks swallowed") << QByteArray("txtPH") << "6a .5x"
                                                      << "6.5";
    QTest::newRow("pH: second decimal mark swallowed") << QByteArray("txtPH") << "1.2.3"
                                                       << "1.23";
    QTest::newRow("pH: comma swallowed where . is the mark") << QByteArray("txtPH") << "6,5"
                                                             << "65";
    QTest::newRow("concentration: signs swallowed") << QByteArray("txtConc") << "-+25"
                                                    << "25";
    // The "e" is dropped and the digits stay, so "1e2" becomes 12 and is not read as 100.
    QTest::newRow("volume: digits only") << QByteArray("txtVolume") << "1e2"
                                         << "12";
}

void TestFrmMain::keystrokesThroughTheFields() {
    QFETCH(QByteArray, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    clickInto(name.constData());
    type(typed);
    // The field has not been left yet, so this is the text as the key filter let it through,
    // before any reformatting or range check.
    QCOMPARE(field(name.constData())->text(), shown);
}

void TestFrmMain::commaLocaleEndToEnd() {
    // The window was already created under the C locale, so this also shows that the fields use
    // the locale in force when a key is typed, not the one at creation. cleanup() sets it back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type("6.5"); // "." is no decimal mark here
    QCOMPARE(field("txtPH")->text(), QStringLiteral("65"));
    press(Qt::Key_A, Qt::ControlModifier);
    type("6,5");
    press(Qt::Key_Tab);

    QCOMPARE(field("txtPH")->text(), QStringLiteral("6,5"));
    QCOMPARE(entryNames(), QStringList({"Bis-tris", "Citrate", "MES", "ADA", "ACES"}));
    // The name fills 18 characters again, 8 letters and 10 blanks, and the pKa takes the comma.
    QCOMPARE(entries().front(), QString("Bis-tris" + QString(10, u' ') + "\t\t" + "  6,46"));

    type("50");
    press(Qt::Key_Tab);
    type("100");
    press(Qt::Key_Tab);
    // Same input and row as in choosingAnEntryShowsItsRecipe, so the mass must be the same apart
    // from its decimal mark.
    clickEntry(2);
    QCOMPARE(field("txtConc")->text(), QStringLiteral("50,00"));
    // Running text keeps "."; the mass and the water take the locale's mark.
    QCOMPARE(recipe().split(u'\n').at(2),
             QStringLiteral("Dissolve 0,9760 g free acid in about 80 ml of pure water"));
    QCOMPARE(recipe().split(u'\n').at(3),
             QString::fromUtf8("Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C"));
}

void TestFrmMain::centreOverMain_data() {
    // The columns say by how many pixels the dialog is smaller than the main window; negative
    // values make it larger.
    QTest::addColumn<int>("widthLess");
    QTest::addColumn<int>("heightLess");
    QTest::newRow("same outer size: exactly on top") << 0 << 0;
    QTest::newRow("narrower: equal margins left and right") << 100 << 0;
    QTest::newRow("smaller both ways: centred") << 60 << 40;
    // With the frame at (200, 150), x is 200 + 25.5 = 225.5 and goes up to 226, while y is 150 +
    // 16.5 = 166.5 and goes down to 166. Cutting off the fraction would miss x, and rounding
    // halves up would miss y.
    QTest::newRow("odd difference: the half pixel rounds to even") << 51 << 33;
    QTest::newRow("larger: overhangs evenly") << -80 << -20;
}

void TestFrmMain::centreOverMain() {
    QFETCH(int, widthLess);
    QFETCH(int, heightLess);
    // Away from the corner of the screen, so that the larger dialog, which overhangs by 40 pixels
    // on each side, keeps positive coordinates.
    fixture_->window()->move(200, 150);
    const QRect main = fixture_->window()->frameGeometry();
    // Thickness of the frame on each side. QRect's right() and bottom() lie one pixel inside the
    // real edge, but on both rectangles, so the differences are exact.
    const QMargins frame(fixture_->window()->geometry().left() - main.left(),
                         fixture_->window()->geometry().top() - main.top(),
                         main.right() - fixture_->window()->geometry().right(),
                         main.bottom() - fixture_->window()->geometry().bottom());

    // A dialog never shown yet is expected to get the same frame as the main window.
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.resize(fixture_->window()->geometry().size() - QSize(widthLess, heightLess));
    // Centring is by outer size, so the frame the dialog will get is added to its client size.
    const QSize outer = dialog.size().grownBy(frame);

    fixture_->window()->centreOverMain(&dialog);

    // Worked out in real numbers, then the nearest pixel, a half going to the even one.
    // Where its frame will be: its client area less the frame it will get.
    const QPoint placed = dialog.geometry().topLeft() - QPoint(frame.left(), frame.top());
    const auto centred = [](int start, int mainSize, int dialogSize) {
        // nearbyint() follows the current rounding mode, which by default takes a half to the even
        // neighbour.
        return static_cast<int>(std::nearbyint(start + (mainSize - dialogSize) / 2.0));
    };
    QCOMPARE(placed.x(), centred(main.left(), main.width(), outer.width()));
    QCOMPARE(placed.y(), centred(main.top(), main.height(), outer.height()));
    // An odd difference cannot be split evenly: 51 leaves 26 on one side and 25 on the other, so
    // equal margins are required only for even ones.
    if (widthLess % 2 == 0) {
        const int leftMargin = placed.x() - main.left();
        const int rightMargin = (main.left() + main.width()) - (placed.x() + outer.width());
        QCOMPARE(leftMargin, rightMargin);
    }
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below
// it; without that its meta-object would be missing at link time.
TALOREN_WIDGET_TEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
