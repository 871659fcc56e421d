// The windows as a keyboard-only user and an assistive tool meet them: every control reached and
// worked by keys alone, in the designed order, each named by its caption and exposing its value,
// the list's entries read without their column padding, and the recipe heard with the selected
// entry, all through Qt's accessibility interface.
#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"
#include "ui/controls/line_breaks.h"
#include "ui/windows/about_text.h"
#include "ui/windows/frm_print.h"
#include "ui/windows/print_host.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <memory>
#include <utility>

namespace {

class QuietPrintHost final : public Gui::PrintHost {
public:
    void PrintRecipe(std::uint8_t numCopies) override { copies.push_back(numCopies); }
    void setMainEnabled(bool) override {}

    std::vector<int> copies;
};

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (face == nullptr)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return face;
}

// The whole text as a screen reader reads it: the text interface where there is one.
QString readText(QAccessibleInterface* face) {
    if (QAccessibleTextInterface* text = face->textInterface())
        return text->text(0, text->characterCount());
    return face->text(QAccessible::Value);
}

// What a screen reader reads as a control's value: its text, or a list's selected entry.
QString readValue(QAccessibleInterface* face) {
    if (QAccessibleTableInterface* table = face->tableInterface()) {
        QStringList selected;
        for (QAccessibleInterface* cell : table->selectedCells())
            selected << cell->text(QAccessible::Name);
        return selected.join('|');
    }
    return readText(face);
}

// Where each Tab goes from the control that has the focus, and what a screen reader hears there:
// the control, its name and its value as `read` reads it.
struct TabStop {
    const char* control;
    QString name, value;
};

void tabThrough(const QList<TabStop>& order, QString (*read)(QAccessibleInterface*)) {
    for (const TabStop& stop : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), QString(stop.control));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(face && face->state().focused);
        QCOMPARE(face->text(QAccessible::Name), stop.name);
        QCOMPARE(read(face), stop.value);
    }
}

const QString mesSteps = "Dissolve 0.9760 g free acid in about 80 ml of pure water. "
                         "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. "
                         "Make up volume to 100 ml.";

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsAreNamedByTheirLabels_data();
    void fieldsAreNamedByTheirLabels();
    void fieldTextIsReadWhole_data();
    void fieldTextIsReadWhole();
    void printDialogControlsAreNamedByTheirCaptions_data();
    void printDialogControlsAreNamedByTheirCaptions();
    void listIsNamedByItsLabel();
    void listEntriesReadNaturally_data();
    void listEntriesReadNaturally();
    void emptySearchIsReadable();
    void recipeIsReadableAfterKeyboardOnlyInput();
    void selectedEntryCarriesTheRecipeSteps();
    void listAnswersForItsCurrentEntry();
    void stepsFollowTheEntriesAndTheNeutralRecipe();
    void tabReachesEveryControlThatTakesInput();
    void mainWindowTabOrderExposesNamesAndValues();
    void printDialogTabOrderExposesNamesAndValues();
    void menusOpenByAccessKeys();
    void aboutDialogWorksByKeyboard();
    void aboutTextIsReadableWholeWhileItPassesTheFocus();

private:
    template <typename T = QWidget> T* control(const char* name) {
        return fixture_->child<T>(name);
    }
    void typeInto(const char* field, const QString& text) {
        auto* edit = control<QLineEdit>(field);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // File > Print with the given printers; the dialog, shown and activated.
    QWidget* openPrintDialog(TestSupport::RecordingPrinterList& printers);

    std::unique_ptr<TestSupport::MainWindowFixture> fixture_;
};

void TestAccessibility::init() {
    fixture_ = std::make_unique<TestSupport::MainWindowFixture>();
    QVERIFY(fixture_->open());
}

void TestAccessibility::cleanup() {
    fixture_->close();
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    QLocale::setDefault(QLocale::c());
}

QWidget* TestAccessibility::openPrintDialog(TestSupport::RecordingPrinterList& printers) {
    fixture_->window()->setPrinters(printers);
    control<QAction>("filePrint")->trigger();
    QWidget* dialog = topLevelWindow("frmPrint");
    if (dialog == nullptr)
        qFatal("no Print dialog");
    QCoreApplication::processEvents(); // its Activate
    return dialog;
}

void TestAccessibility::fieldsAreNamedByTheirLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("pH") << "lblPH"
                        << "txtPH"
                        << "pH";
    QTest::newRow("concentration") << "lblConc"
                                   << "txtConc"
                                   << "Concentration";
    QTest::newRow("volume") << "lblVolume"
                            << "txtVolume"
                            << "Volume";
}

void TestAccessibility::fieldsAreNamedByTheirLabels() {
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(QString, spoken);
    auto* lbl = control<QLabel>(label.toLatin1().constData());
    auto* txt = control<QLineEdit>(field.toLatin1().constData());
    QCOMPARE(lbl->buddy(), txt);

    QAccessibleInterface* face = accessible(txt);
    QVERIFY2(face->text(QAccessible::Name).startsWith(spoken),
             qPrintable(face->text(QAccessible::Name)));
    // The label relation is what lets a screen reader move from the field to its caption.
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), lbl);
}

void TestAccessibility::fieldTextIsReadWhole_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("pH") << QByteArray("txtPH") << "7.4";
    QTest::newRow("concentration") << QByteArray("txtConc") << "50.00";
    QTest::newRow("volume") << QByteArray("txtVolume") << "250";
    QTest::newRow("one character") << QByteArray("txtVolume") << "1";
    QTest::newRow("empty") << QByteArray("txtPH") << "";
}

// A screen reader reads a line as the attribute runs it is made of: every offset lies in a run
// that covers the whole text, and the selection made on entry is the whole text too.
void TestAccessibility::fieldTextIsReadWhole() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    auto* edit = control<QLineEdit>(field.constData());
    edit->setText(text);
    edit->selectAll();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(iface != nullptr);
    QAccessibleTextInterface* reading = iface->textInterface();
    QVERIFY(reading != nullptr);
    const int length = static_cast<int>(text.size());
    QCOMPARE(reading->characterCount(), length);
    for (int offset = 0; offset <= length; ++offset) {
        int start = -2;
        int end = -2;
        QCOMPARE(reading->attributes(offset, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(0, length));
    }
    QCOMPARE(reading->selectionCount(), length > 0 ? 1 : 0);
    if (length > 0) {
        int start = -2;
        int end = -2;
        reading->selection(0, &start, &end);
        QCOMPARE(reading->text(start, end), text);
    }
    QVERIFY(iface->state().editable);
    QCOMPARE(iface->role(), QAccessible::EditableText);
}

void TestAccessibility::printDialogControlsAreNamedByTheirCaptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label"); // empty for a button, which is named by its own caption
    QTest::addColumn<QString>("name");
    QTest::newRow("printer") << "cmbPrinter"
                             << "lblPrinterName"
                             << "Printer";
    QTest::newRow("copies") << "txtCopies"
                            << "lblCopies"
                            << "Copies";
    QTest::newRow("cancel") << "cmdCancel" << QString() << "Cancel";
    QTest::newRow("print") << "cmdPrint" << QString() << "Print";
}

void TestAccessibility::printDialogControlsAreNamedByTheirCaptions() {
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QuietPrintHost host;
    TestSupport::RecordingPrinterList printers({"Lab printer", "LabJet"}, 1);
    Gui::FrmPrint dialog(fixture_->desktop, host, printers, fixture_->window());
    dialog.refreshPrinters();
    auto* ctl = findControl(dialog, control.toLatin1().constData());

    QAccessibleInterface* face = accessible(ctl);
    // Never the current printer's name, which Qt would give a combo box on Linux.
    QCOMPARE(face->text(QAccessible::Name), name);
    if (!label.isEmpty()) {
        auto* lbl = findControl<QLabel>(dialog, label.toLatin1().constData());
        QCOMPARE(lbl->buddy(), ctl);
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), lbl);
    }
}

void TestAccessibility::listIsNamedByItsLabel() {
    auto* list = control<QListWidget>("lstBuffers");
    QCOMPARE(control<QLabel>("lblBuffer")->text(), QString("Suitable buffer components:"));
    QAccessibleInterface* face = accessible(list);
    QCOMPARE(face->role(), QAccessible::List);
    QCOMPARE(face->text(QAccessible::Name), QString("Suitable buffer components"));
    typeInto("txtPH", "7");
    QCOMPARE(face->text(QAccessible::Name), QString("Suitable buffer components"));
}

void TestAccessibility::listEntriesReadNaturally_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QStringList>("spoken");
    QTest::newRow("dot") << QLocale::c() << "7"
                         << QStringList{"ACES, pKa 6.99",      "ADA, pKa 6.91", "PIPES, pKa 7.10",
                                        "Phosphate, pKa 7.20", "BES, pKa 7.26", "MOPS, pKa 7.31"};
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "7"
                           << QStringList{"ACES, pKa 6,99",      "ADA, pKa 6,91", "PIPES, pKa 7,10",
                                          "Phosphate, pKa 7,20", "BES, pKa 7,26", "MOPS, pKa 7,31"};
    QTest::newRow("two-digit pKa")
        << QLocale::c() << "10.5" << QStringList{"CAPS, pKa 10.51", "Methylamine, pKa 10.62"};
}

void TestAccessibility::listEntriesReadNaturally() {
    QFETCH(QLocale, locale);
    QFETCH(QString, pH);
    QFETCH(QStringList, spoken);
    QLocale::setDefault(locale);
    typeInto("txtPH", pH);
    auto* list = control<QListWidget>("lstBuffers");
    QAccessibleInterface* face = accessible(list);
    QCOMPARE(face->childCount(), spoken.size());
    for (int row = 0; row < spoken.size(); ++row) {
        QAccessibleInterface* entry = face->child(row);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::ListItem);
        QCOMPARE(entry->text(QAccessible::Name), spoken[row]);
        QCOMPARE(entry->state().selected, row == 0);
        // What the eye sees keeps its padding and TABs.
        QVERIFY2(list->item(row)->text().contains("\t\t"), qPrintable(list->item(row)->text()));
    }
}

void TestAccessibility::emptySearchIsReadable() {
    typeInto("txtPH", "11.7");
    QAccessibleInterface* face = accessible(control<QListWidget>("lstBuffers"));
    QCOMPARE(face->childCount(), 1);
    QCOMPARE(face->child(0)->text(QAccessible::Name), QString("(no suitable buffers found)"));
    QCOMPARE(face->child(0)->text(QAccessible::Description), QString());
    QVERIFY(face->state().disabled);
    QCOMPARE(readText(accessible(control<QPlainTextEdit>("txtRecipe"))), QString());
    QCOMPARE(accessible(control<QPlainTextEdit>("txtRecipe"))->text(QAccessible::Name),
             QString("Recipe"));
}

void TestAccessibility::recipeIsReadableAfterKeyboardOnlyInput() {
    typeInto("txtPH", "6.5");
    typeInto("txtConc", "50");
    typeInto("txtVolume", "100");
    auto* list = control<QListWidget>("lstBuffers");
    QCOMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);

    QAccessibleInterface* caption = accessible(control<QLabel>("lblRecipe"));
    QCOMPARE(caption->text(QAccessible::Name), QString("Recipe for MES buffer:"));
    QAccessibleInterface* box = accessible(control<QPlainTextEdit>("txtRecipe"));
    // Named by its caption, without the colon.
    QCOMPARE(box->text(QAccessible::Name), QString("Recipe for MES buffer"));
    const QString recipe = readText(box);
    QVERIFY2(recipe.contains("To obtain 100 ml of 50 mM MES buffer (pKa 6.21)"),
             qPrintable(recipe));
    QVERIFY2(recipe.contains("Dissolve 0.9760 g free acid in about 80 ml of pure water"),
             qPrintable(recipe));
    QVERIFY2(recipe.contains("Titrate with 1 M NaOH to pH 6.5 at 25°C"), qPrintable(recipe));
    // Still reached by a click only.
    QCOMPARE(control<QPlainTextEdit>("txtRecipe")->focusPolicy(), Qt::ClickFocus);
}

void TestAccessibility::selectedEntryCarriesTheRecipeSteps() {
    typeInto("txtPH", "6.5");
    typeInto("txtConc", "50");
    typeInto("txtVolume", "100");
    auto* list = control<QListWidget>("lstBuffers");
    QAccessibleInterface* face = accessible(list);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(face->child(2)->text(QAccessible::Name), QString("MES, pKa 6.21"));

    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(face->child(1)->text(QAccessible::Description),
             QString("Dissolve 1.4705 g C6H5O7Na3*2H20 in about 80 ml of pure water. "
                     "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 100 ml."));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 2);

    // Only the entry now selected carries the steps; the one left behind is cleared.
    for (int row = 0; row < face->childCount(); ++row) {
        const QString description = face->child(row)->text(QAccessible::Description);
        QCOMPARE(description, row == 2 ? mesSteps : QString());
    }
    // What the screen shows did not change.
    QVERIFY(list->item(2)->text().startsWith("MES "));
}

// The list with the keyboard answers for the entry it shows selected as its focused child, which
// carries the focused and selected states, also after it was rebuilt under the keyboard.
void TestAccessibility::listAnswersForItsCurrentEntry() {
    typeInto("txtPH", "6.5");
    typeInto("txtConc", "50");
    typeInto("txtVolume", "100");
    auto* list = control<QListWidget>("lstBuffers");
    QCOMPARE(QApplication::focusWidget(), list);
    auto focusedEntry = [&] {
        QAccessibleInterface* entry = accessible(list)->focusChild();
        return entry == nullptr ? QString() : entry->text(QAccessible::Name);
    };
    QCOMPARE(focusedEntry(), QString("Bis-tris, pKa 6.46"));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(focusedEntry(), QString("Citrate, pKa 6.40"));
    QAccessibleInterface* entry = accessible(list)->focusChild();
    QVERIFY(entry->state().focused);
    QVERIFY(entry->state().selected);
}

void TestAccessibility::stepsFollowTheEntriesAndTheNeutralRecipe() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    typeInto("txtPH", "6,5");
    typeInto("txtConc", "50");
    typeInto("txtVolume", "100");
    auto* list = control<QListWidget>("lstBuffers");
    list->setCurrentRow(2);
    QAccessibleInterface* face = accessible(list);
    // The steps read the figures as shown, with the locale's decimal mark in the mass.
    QCOMPARE(face->child(2)->text(QAccessible::Description),
             QString("Dissolve 0,9760 g free acid in about 80 ml of pure water. "
                     "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 100 ml."));

    // A changed volume changes the steps of the same entry.
    auto* volume = control<QLineEdit>("txtVolume");
    volume->setFocus(Qt::OtherFocusReason);
    volume->selectAll();
    QTest::keyClicks(volume, "250");
    QTest::keyClick(volume, Qt::Key_Tab);
    QVERIFY2(face->child(2)->text(QAccessible::Description).endsWith("Make up volume to 250 ml."),
             qPrintable(face->child(2)->text(QAccessible::Description)));

    // An emptied field makes the recipe neutral: no steps, and the box is named "Recipe".
    volume->setFocus(Qt::OtherFocusReason);
    volume->selectAll();
    QTest::keyClick(volume, Qt::Key_Delete);
    QTest::keyClick(volume, Qt::Key_Tab);
    for (int row = 0; row < face->childCount(); ++row)
        QCOMPARE(face->child(row)->text(QAccessible::Description), QString());
    QCOMPARE(accessible(control<QPlainTextEdit>("txtRecipe"))->text(QAccessible::Name),
             QString("Recipe"));
}

void TestAccessibility::tabReachesEveryControlThatTakesInput() {
    // Give the list entries, so it is enabled and takes part.
    typeInto("txtPH", "7");
    auto* first = control<QLineEdit>("txtPH");
    first->setFocus(Qt::OtherFocusReason);
    QWidget* window = fixture_->window();
    QSet<QWidget*> wanted;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisibleTo(window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr &&
            qobject_cast<QMenuBar*>(widget) == nullptr)
            wanted << widget;
    QCOMPARE(wanted.size(), 4);

    QSet<QWidget*> reached{first};
    for (int step = 0; step < 2 * wanted.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    QCOMPARE(reached, wanted);
}

void TestAccessibility::mainWindowTabOrderExposesNamesAndValues() {
    typeInto("txtPH", "7");
    typeInto("txtConc", "50");
    typeInto("txtVolume", "100");
    control<QLineEdit>("txtPH")->setFocus(Qt::OtherFocusReason);
    tabThrough({{"txtConc", "Concentration (mM)", "50.00"},
                {"txtVolume", "Volume (ml)", "100"},
                {"lstBuffers", "Suitable buffer components", "ACES, pKa 6.99"},
                {"txtPH", "pH", "7.0"},
                {"txtConc", "Concentration (mM)", "50.00"}},
               readValue);
}

void TestAccessibility::printDialogTabOrderExposesNamesAndValues() {
    TestSupport::RecordingPrinterList printers({"Lab printer", "LabJet"}, 1);
    QWidget* dialog = openPrintDialog(printers);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    findControl(*dialog, "cmdPrint")->setFocus(Qt::OtherFocusReason);
    tabThrough({{"cmbPrinter", "Printer", "LabJet"},
                {"txtCopies", "Copies", "1"},
                {"cmdCancel", "Cancel", QString()},
                {"cmdPrint", "Print", QString()},
                {"cmbPrinter", "Printer", "LabJet"}},
               [](QAccessibleInterface* face) { return face->text(QAccessible::Value); });
    if (QTest::currentTestFailed())
        return;
    QAccessibleInterface* combo = accessible(findControl(*dialog, "cmbPrinter"));
    QCOMPARE(combo->role(), QAccessible::ComboBox);
    QVERIFY(combo->state().expandable);
    QVERIFY(combo->state().editable);
    // The drop-down list offers every printer by its name.
    QAccessibleInterface* list = combo->child(0);
    QVERIFY(list);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(1)->text(QAccessible::Name), QString("LabJet"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());
}

void TestAccessibility::menusOpenByAccessKeys() {
    QTest::keyClick(fixture_->window(), Qt::Key_F, Qt::AltModifier);
    auto* file = control<QMenu>("file");
    QTRY_VERIFY(file->isVisible());
    QAccessibleInterface* menu = accessible(file);
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, QStringList({"Print", "", "Close"}));
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    QTest::keyClick(fixture_->window(), Qt::Key_H, Qt::AltModifier);
    auto* help = control<QMenu>("Help");
    QTRY_VERIFY(help->isVisible());
    QTest::keyClick(help, Qt::Key_A);
    QTRY_VERIFY(topLevelWindow("frmAbout") && topLevelWindow("frmAbout")->isVisible());
}

void TestAccessibility::aboutDialogWorksByKeyboard() {
    control<QAction>("HelpAbout")->trigger();
    QWidget* about = topLevelWindow("frmAbout");
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto* ok = about->findChild<QAbstractButton*>("AboutClose");
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    QAccessibleInterface* face = accessible(ok);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), QString("OK"));
    // The notices are readable though the text box never keeps the focus.
    const QString notices = readText(accessible(about->findChild<QWidget*>("Text1")));
    QVERIFY2(notices.contains("Version 1.00"), qPrintable(notices));

    QTest::keyClick(ok, Qt::Key_Space);
    QTRY_VERIFY(!about->isVisible());
    QVERIFY(fixture_->window()->isEnabled());
}

void TestAccessibility::aboutTextIsReadableWholeWhileItPassesTheFocus() {
    control<QAction>("HelpAbout")->trigger();
    QWidget* about = topLevelWindow("frmAbout");
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    auto* ok = findControl(*about, "AboutClose");
    auto* text1 = findControl(*about, "Text1");
    QTRY_COMPARE(QApplication::focusWidget(), ok);

    // Tab, and a click, on the text hand the focus straight back to OK.
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::mouseClick(text1, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), ok);

    // Yet every line of it reaches a screen reader, each break as the box shows it.
    QAccessibleInterface* face = accessible(text1);
    QVERIFY(face->textInterface());
    QVERIFY(face->state().readOnly);
    QString expected = Gui::withLineBreaks(Gui::aboutText());
    QString read = readText(face);
    read.replace(QChar::ParagraphSeparator, '\n');
    expected.replace(QChar::ParagraphSeparator, '\n');
    QCOMPARE(read.trimmed(), expected.trimmed());
    QVERIFY(read.count('\n') >= 20);
    QCOMPARE(QApplication::focusWidget(), ok);

    QTest::keyClick(ok, Qt::Key_Space);
    QTRY_VERIFY(!about->isVisible());
}

TALOREN_WIDGET_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
