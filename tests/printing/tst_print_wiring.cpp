// File > Print through the real main window: the Print dialog it opens and the page its
// PrintRecipe prints, on recording printers and a recording desktop, so nothing blocks.

#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"
#include "ui/windows/frm_print.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

using TestSupport::RecordingPrinterList;

// Every test starts from a new main window and printer list made in init. The Print dialog does
// not block: triggering the menu action returns while it shows, so a test can look at it, press
// its buttons and read the recorders straight afterwards.
class TestPrintWiring : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printsTheSelectedRecipeOnTheCurrentPrinter();
    void pageDrawnAheadIsThePagePrinted();
    void dialogIsCreatedOnceAndCentredEachTime();
    void withoutInputPrintOnlyBeeps();
    void noPrinterInstalled();

private:
    void enter(const char* name, const QString& text);
    void openPrintDialog();
    // The Print dialog is a window of its own, no child of the main window.
    static QList<Gui::FrmPrint*> dialogs();
    // Null while no dialog exists, since value(0) on an empty list gives a null pointer.
    // dialogButton() dereferences it, so openPrintDialog() has to come first.
    static Gui::FrmPrint* dialog() { return dialogs().value(0); }
    QPushButton* dialogButton(const char* name) const {
        return dialog()->findChild<QPushButton*>(name);
    }

    std::unique_ptr<TestSupport::MainWindowFixture> fixture;
    std::unique_ptr<RecordingPrinterList> printers;
};

QList<Gui::FrmPrint*> TestPrintWiring::dialogs() {
    QList<Gui::FrmPrint*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Gui::FrmPrint*>(top)) {
            found << dialog;
        }
    }
    return found;
}

void TestPrintWiring::init() {
    fixture = std::make_unique<TestSupport::MainWindowFixture>();
    // The 1 is the index of the current printer counted from 0, so "beta" is current and a page
    // sent to the first printer by mistake would show.
    printers = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"alpha", "beta"}, 1);
    QVERIFY(fixture->open());
    fixture->window()->setPrinters(*printers);
}

void TestPrintWiring::cleanup() {
    fixture->close();
    printers.reset();
    // Read before the fixture is destroyed, because the watchdog belongs to it.
    QVERIFY2(fixture->watchdog.closed().isEmpty(), qPrintable(fixture->unexpectedModals()));
    fixture.reset();
}

// Types as a user does. The closing Tab leaves the field, so what the window does on leaving it
// has happened before the next step.
void TestPrintWiring::enter(const char* name, const QString& text) {
    auto* field = fixture->child<QLineEdit>(name);
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void TestPrintWiring::openPrintDialog() {
    fixture->window()->findChild<QAction*>("filePrint")->trigger();
    QVERIFY(dialog());
    QCoreApplication::processEvents(); // its Activate
}

void TestPrintWiring::printsTheSelectedRecipeOnTheCurrentPrinter() {
    enter("txtPH", "6.5");
    enter("txtConc", "50");
    enter("txtVolume", "100");
    // Rows count from 0. The row is chosen only after the pH is entered, because the entries
    // depend on it.
    fixture->window()->findChild<QListWidget*>("lstBuffers")->setCurrentRow(2); // MES

    openPrintDialog();
    QVERIFY(dialog()->isVisible());
    QVERIFY(!fixture->window()->isEnabled());
    dialog()->findChild<QLineEdit*>("txtCopies")->setText("2");
    QTest::mouseClick(dialogButton("cmdPrint"), Qt::LeftButton);

    QVERIFY(fixture->window()->isEnabled());
    QVERIFY(!dialog()->isVisible());
    // One busy period spans both copies; a pair for each copy would give four entries.
    QCOMPARE(fixture->desktop.busyChanges, (QList<bool>{true, false}));
    QCOMPARE(fixture->desktop.beeps, 0);
    const auto& documents = printers->current().documents();
    QCOMPARE(printers->current().deviceName(), std::string("beta"));
    QCOMPARE(documents.size(), std::size_t{2});
    // Lines count from 0 here and five empty ones come first, so [5] is the title. The last check
    // reads the second document, to show that it is a full page too.
    QCOMPARE(documents[0][5].text, std::string("MES buffer recipe"));
    QCOMPARE(documents[0][7].text, std::string("To obtain 100 ml of 50 mM MES buffer (pKa 6.21)"));
    QCOMPARE(documents[1][10].text, std::string("Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C"));
}

// While the dialog shows, the page of the fields is drawn ahead on the current printer: the very
// page the click then prints, so that the real printer can send it as drawn.
void TestPrintWiring::pageDrawnAheadIsThePagePrinted() {
    enter("txtPH", "6.5");
    enter("txtConc", "50");
    enter("txtVolume", "100");
    fixture->window()->findChild<QListWidget*>("lstBuffers")->setCurrentRow(2); // MES

    openPrintDialog();
    // The page is drawn from the event loop some time after the dialog opens, so this has to wait.
    // Clicking sooner could print before anything was drawn ahead.
    QTRY_VERIFY(!printers->current().drawnAhead().empty());
    QTest::mouseClick(dialogButton("cmdPrint"), Qt::LeftButton);
    const auto& documents = printers->current().documents();
    QCOMPARE(documents.size(), std::size_t{1});
    QCOMPARE(documents[0][5].text, std::string("MES buffer recipe"));
    QVERIFY(printers->current().drawnAhead() == documents[0]);
}

void TestPrintWiring::dialogIsCreatedOnceAndCentredEachTime() {
    openPrintDialog();
    Gui::FrmPrint* first = dialog();
    const QPoint mainCentre = fixture->window()->frameGeometry().center();
    // Up to 2 pixels are allowed, as halving odd sizes can shift the centre by one in each
    // direction.
    QVERIFY((dialog()->frameGeometry().center() - mainCentre).manhattanLength() <= 2);
    QTest::mouseClick(dialogButton("cmdCancel"), Qt::LeftButton);
    QVERIFY(fixture->window()->isEnabled());

    // A dialog left at its old place would now be 40 + 30 = 70 off the centre, far over the limit
    // of 2.
    fixture->window()->move(fixture->window()->pos() + QPoint(40, 30));
    openPrintDialog();
    QCOMPARE(dialogs(), QList<Gui::FrmPrint*>{first});
    QVERIFY((dialog()->frameGeometry().center() - fixture->window()->frameGeometry().center())
                .manhattanLength() <= 2);
    QVERIFY(!fixture->window()->isEnabled());
}

void TestPrintWiring::withoutInputPrintOnlyBeeps() {
    openPrintDialog();
    // A fixed wait, because there is no event to wait for when nothing should happen.
    QTest::qWait(50); // the dialog's idle time: nothing to draw ahead
    QVERIFY(printers->current().drawnAhead().empty());
    QTest::mouseClick(dialogButton("cmdPrint"), Qt::LeftButton);
    QCOMPARE(fixture->desktop.beeps, 1);
    QVERIFY(fixture->desktop.busyChanges.isEmpty());
    QVERIFY(printers->current().events().empty());
    QVERIFY(fixture->window()->isEnabled());
}

void TestPrintWiring::noPrinterInstalled() {
    // Emptied after init handed the list to the window, so the window has to look at the printers
    // when the dialog opens, not when it receives the list.
    printers->setInstalled({});
    openPrintDialog();
    QTRY_VERIFY(!dialog()->isVisible());
    QCOMPARE(fixture->desktop.messages, QStringList{"No Printer installed to this computer"});
    QVERIFY(fixture->window()->isEnabled());
}

TALOREN_WIDGET_TEST_MAIN(TestPrintWiring)
#include "tst_print_wiring.moc"
