// The windows as a keyboard-only user and an assistive tool meet them: every control reached and
// worked by keys alone, each field named by its label, and the list and the recipe readable
// through Qt's accessibility interface.
#include "tests/support/modal_watchdog.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"
#include "ui/frm_main.h"
#include "ui/frm_print.h"
#include "ui/print_host.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <memory>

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

QWidget* topLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            return widget;
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsAreNamedByTheirLabels_data();
    void fieldsAreNamedByTheirLabels();
    void printDialogFieldsAreNamedByTheirLabels_data();
    void printDialogFieldsAreNamedByTheirLabels();
    void listEntriesAreReadable();
    void emptySearchIsReadable();
    void recipeIsReadableAfterKeyboardOnlyInput();
    void tabReachesEveryControlThatTakesInput();
    void menusOpenByAccessKeys();
    void aboutDialogWorksByKeyboard();

private:
    template <typename T> T* control(const char* name) {
        T* found = main_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            qFatal("no control %s", name);
        return found;
    }
    void typeInto(const char* field, const QString& text) {
        auto* edit = control<QLineEdit>(field);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    std::unique_ptr<TestSupport::RecordingDesktop> desktop_;
    std::unique_ptr<Gui::FrmMain> main_;
    std::unique_ptr<TestSupport::ModalWatchdog> watchdog_;
};

void TestAccessibility::init() {
    desktop_ = std::make_unique<TestSupport::RecordingDesktop>();
    watchdog_ = std::make_unique<TestSupport::ModalWatchdog>();
    main_ = std::make_unique<Gui::FrmMain>(*desktop_);
    main_->show();
    QApplication::setActiveWindow(main_.get());
    QVERIFY(QTest::qWaitForWindowActive(main_.get()));
}

void TestAccessibility::cleanup() {
    main_.reset();
    QVERIFY2(watchdog_->closed().isEmpty(), qPrintable(watchdog_->closedTexts().join('|')));
    watchdog_.reset();
    desktop_.reset();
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
    auto* lbl = main_->findChild<QLabel*>(label);
    auto* txt = main_->findChild<QLineEdit*>(field);
    QVERIFY(lbl && txt);
    QCOMPARE(lbl->buddy(), txt);

    QAccessibleInterface* face = accessible(txt);
    QVERIFY2(face->text(QAccessible::Name).startsWith(spoken),
             qPrintable(face->text(QAccessible::Name)));
    // The label relation is what lets a screen reader move from the field to its caption.
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), lbl);
}

void TestAccessibility::printDialogFieldsAreNamedByTheirLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    // A combo box speaks its current entry as its name; its caption comes by the relation.
    QTest::addColumn<bool>("namedByLabel");
    QTest::newRow("printer") << "lblPrinterName"
                             << "cmbPrinter" << false;
    QTest::newRow("copies") << "lblCopies"
                            << "txtCopies" << true;
}

void TestAccessibility::printDialogFieldsAreNamedByTheirLabels() {
    QFETCH(QString, label);
    QFETCH(QString, field);
    QFETCH(bool, namedByLabel);
    QuietPrintHost host;
    TestSupport::RecordingPrinterList printers({"Lab printer"});
    Gui::FrmPrint dialog(*desktop_, host, printers, main_.get());
    auto* lbl = dialog.findChild<QLabel*>(label);
    auto* ctl = dialog.findChild<QWidget*>(field);
    QVERIFY(lbl && ctl);
    QCOMPARE(lbl->buddy(), ctl);

    QAccessibleInterface* face = accessible(ctl);
    if (namedByLabel)
        QCOMPARE(face->text(QAccessible::Name), lbl->text());
    const auto labels = face->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), lbl);
}

void TestAccessibility::listEntriesAreReadable() {
    typeInto("txtPH", "7");
    auto* list = control<QListWidget>("lstBuffers");
    QAccessibleInterface* face = accessible(list);
    QCOMPARE(face->role(), QAccessible::List);
    QCOMPARE(face->childCount(), 6);
    const QStringList names{"ACES", "ADA", "PIPES", "Phosphate", "BES", "MOPS"};
    for (int row = 0; row < names.size(); ++row) {
        QAccessibleInterface* entry = face->child(row);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::ListItem);
        const QString spoken = entry->text(QAccessible::Name);
        QCOMPARE(spoken, list->item(row)->text());
        QVERIFY2(spoken.startsWith(names[row] + ' '), qPrintable(spoken));
        QCOMPARE(entry->state().selected, row == 0);
    }
    QVERIFY(face->child(0)->text(QAccessible::Name).endsWith("6.99"));
}

void TestAccessibility::emptySearchIsReadable() {
    typeInto("txtPH", "11.7");
    QAccessibleInterface* face = accessible(control<QListWidget>("lstBuffers"));
    QCOMPARE(face->childCount(), 1);
    QCOMPARE(face->child(0)->text(QAccessible::Name), QString("(no suitable buffers found)"));
    QVERIFY(face->state().disabled);
    QCOMPARE(readText(accessible(control<QPlainTextEdit>("txtRecipe"))), QString());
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
    const QString recipe = readText(accessible(control<QPlainTextEdit>("txtRecipe")));
    QVERIFY2(recipe.contains("To obtain 100 ml of 50 mM MES buffer (pKa 6.21)"),
             qPrintable(recipe));
    QVERIFY2(recipe.contains("Dissolve 0.9760 g free acid in about 80 ml of pure water"),
             qPrintable(recipe));
    QVERIFY2(recipe.contains("Titrate with 1 M NaOH to pH 6.5 at 25°C"), qPrintable(recipe));
}

void TestAccessibility::tabReachesEveryControlThatTakesInput() {
    // Give the list entries, so it is enabled and takes part.
    typeInto("txtPH", "7");
    auto* first = control<QLineEdit>("txtPH");
    first->setFocus(Qt::OtherFocusReason);
    QSet<QWidget*> wanted;
    for (QWidget* widget : main_->findChildren<QWidget*>())
        if (widget->isVisibleTo(main_.get()) && widget->isEnabled() &&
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

void TestAccessibility::menusOpenByAccessKeys() {
    QTest::keyClick(main_.get(), Qt::Key_F, Qt::AltModifier);
    auto* file = control<QMenu>("file");
    QTRY_VERIFY(file->isVisible());
    QAccessibleInterface* menu = accessible(file);
    QStringList items;
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name);
    QCOMPARE(items, QStringList({"Print", "", "Close"}));
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());

    QTest::keyClick(main_.get(), Qt::Key_H, Qt::AltModifier);
    auto* help = control<QMenu>("Help");
    QTRY_VERIFY(help->isVisible());
    QTest::keyClick(help, Qt::Key_A);
    QTRY_VERIFY(topLevel("frmAbout") && topLevel("frmAbout")->isVisible());
}

void TestAccessibility::aboutDialogWorksByKeyboard() {
    control<QAction>("HelpAbout")->trigger();
    QWidget* about = topLevel("frmAbout");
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
    QVERIFY(main_->isEnabled());
}

TALOREN_WIDGET_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
