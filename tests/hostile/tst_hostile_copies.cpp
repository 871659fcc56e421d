// Hostile text pasted into the Print dialog's copies field, through the real main window and
// File > Print, printing on recording printers. A paste passes the copies key filter, but the
// field still takes at most 3 characters; the count is the text's leading number. No leading
// number prints nothing, 256 and more bring the at-most-255 message and keep the dialog open,
// and nothing ever prints more copies than the text's leading number says.

#include "tests/support/main_window_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/widget_test_main.h"
#include "ui/windows/frm_print.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using TestSupport::MainWindowFixture;
using TestSupport::RecordingPrinterList;

namespace {

const QString tooMany = QStringLiteral("At most 255 copies can be printed at a time.");
constexpr int keptOpen = -1; // the dialog refuses the count and stays

Gui::FrmPrint* printDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<Gui::FrmPrint*>(top))
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestHostileCopies : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pasteIntoTheCopiesField_data();
    void pasteIntoTheCopiesField();
    void pasteLosesItsTrailingLineBreak_data();
    void pasteLosesItsTrailingLineBreak();

private:
    void openWindow(const QString& locale);
    QLineEdit* pasteIntoCopiesField(const QString& text);
    QLineEdit* copiesField() const { return printDialog()->findChild<QLineEdit*>("txtCopies"); }

    std::unique_ptr<MainWindowFixture> fixture_;
    std::unique_ptr<RecordingPrinterList> printers_;
};

void TestHostileCopies::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
    printers_ = std::make_unique<RecordingPrinterList>(std::vector<std::string>{"bench"}, 0);
}

void TestHostileCopies::cleanup() {
    fixture_->close();
    printers_.reset();
    QLocale::setDefault(QLocale::c());
    QVERIFY2(fixture_->watchdog.closed().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
}

// A window with pH 7, 50 mM and 100 ml entered and ACES selected, so that any count prints.
void TestHostileCopies::openWindow(const QString& locale) {
    QLocale::setDefault(QLocale(locale));
    QVERIFY(fixture_->open());
    fixture_->window()->setPrinters(*printers_);
    for (const char* value : {"7", "50", "100"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(value));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QVERIFY(fixture_->desktop.messages.isEmpty());
}

// Opens File > Print and pastes the text with Ctrl+V over the whole of the copies field; the
// field, or none when no Print dialog opened.
QLineEdit* TestHostileCopies::pasteIntoCopiesField(const QString& text) {
    fixture_->window()->findChild<QAction*>("filePrint")->trigger();
    if (!printDialog())
        return nullptr;
    QCoreApplication::processEvents(); // the dialog's Activate
    QLineEdit* field = copiesField();
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    return field;
}

void TestHostileCopies::pasteIntoTheCopiesField_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept"); // what the 3-character field holds after the paste
    QTest::addColumn<int>("copies");   // documents printed, or keptOpen

    const QChar nul(0);
    QTest::newRow("letters") << "en_US"
                             << "abc"
                             << "abc" << 0;
    QTest::newRow("a number then letters") << "en_US"
                                           << "12abc"
                                           << "12a" << 12;
    QTest::newRow("lone decimal mark") << "en_US"
                                       << "."
                                       << "." << 0;
    QTest::newRow("exponent: only the 1 counts") << "en_US"
                                                 << "1e400"
                                                 << "1e4" << 1;
    QTest::newRow("-0") << "en_US"
                        << "-0"
                        << "-0" << 0;
    QTest::newRow("negative") << "en_US"
                              << "-5"
                              << "-5" << 0;
    QTest::newRow("-1, 255 as a byte") << "en_US"
                                       << "-1"
                                       << "-1" << 0;
    QTest::newRow("nan") << "en_US"
                         << "nan"
                         << "nan" << 0;
    QTest::newRow("inf") << "en_US"
                         << "inf"
                         << "inf" << 0;
    QTest::newRow("hex: only the 0 counts") << "en_US"
                                            << "0x10"
                                            << "0x1" << 0;
    QTest::newRow("spaces ahead") << "en_US"
                                  << "  3"
                                  << "  3" << 3;
    QTest::newRow("Arabic-Indic digit") << "en_US" << QString::fromUtf8("\u0667") << "\u0667" << 0;
    QTest::newRow("full-width digit") << "en_US" << QString::fromUtf8("\uFF17") << "\uFF17" << 0;
    QTest::newRow("right-to-left mark ahead")
        << "en_US" << QString::fromUtf8("\u200F5") << QString::fromUtf8("\u200F5") << 0;
    QTest::newRow("right-to-left mark behind")
        << "en_US" << QString::fromUtf8("5\u200F") << QString::fromUtf8("5\u200F") << 5;
    QTest::newRow("NUL ahead") << "en_US" << QString(nul) + "5" << QString(nul) + "5" << 0;
    QTest::newRow("NUL behind") << "en_US"
                                << "5" + QString(nul) << "5" + QString(nul) << 5;
    QTest::newRow("control characters") << "en_US"
                                        << "\a\x1b"
                                           "4"
                                        << "\a\x1b"
                                           "4"
                                        << 0;
    QTest::newRow("256: too many") << "en_US"
                                   << "256"
                                   << "256" << keptOpen;
    QTest::newRow("9999 cut to 999: too many") << "en_US"
                                               << "9999"
                                               << "999" << keptOpen;
    QTest::newRow("100 000 digits cut to 777: too many")
        << "en_US" << QString(100000, u'7') << "777" << keptOpen;
    QTest::newRow("100 000 letters") << "en_US" << QString(100000, u'x') << "xxx" << 0;
    // The marks of the locale decide what a pasted mark means.
    QTest::newRow("en_US: 1.2.3 cut to 1.2, rounds to 1") << "en_US"
                                                          << "1.2.3"
                                                          << "1.2" << 1;
    QTest::newRow("de_DE: 1.2.3 cut to 1.2 groups to 12") << "de_DE"
                                                          << "1.2.3"
                                                          << "1.2" << 12;
    QTest::newRow("en_US: 2,5 groups to 25") << "en_US"
                                             << "2,5"
                                             << "2,5" << 25;
    QTest::newRow("de_DE: 2,5 rounds half to the even 2") << "de_DE"
                                                          << "2,5"
                                                          << "2,5" << 2;
    QTest::newRow("de_DE: 7,,5 cut to 7,, reads 7") << "de_DE"
                                                    << "7,,5"
                                                    << "7,," << 7;
}

void TestHostileCopies::pasteIntoTheCopiesField() {
    QFETCH(QString, locale);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, copies);
    openWindow(locale);

    QLineEdit* field = pasteIntoCopiesField(pasted);
    QVERIFY2(field, "File > Print opened no Print dialog");
    QCOMPARE(field->text(), kept);
    QTest::keyClick(field, Qt::Key_Return); // the Print button is the default one

    const auto& documents = printers_->current().documents();
    if (copies == keptOpen) {
        QCOMPARE(fixture_->desktop.messages, QStringList{tooMany});
        QVERIFY(documents.empty());
        QVERIFY(printDialog()->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->selectedText(), kept);
        QVERIFY(!fixture_->window()->isEnabled());
        return;
    }
    QCOMPARE(fixture_->desktop.messages, QStringList());
    QCOMPARE(documents.size(), std::size_t(copies));
    QCOMPARE(fixture_->desktop.beeps, 0);
    QVERIFY(!printDialog()->isVisible());
    QVERIFY(fixture_->window()->isEnabled());
}

// A count copied from a spreadsheet cell or a terminal line ends in a line break, which the
// field does not take; a line break inside the text stays.
void TestHostileCopies::pasteLosesItsTrailingLineBreak_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("copies");
    QTest::newRow("3 LF") << "3\n"
                          << "3" << 3;
    QTest::newRow("2 CR LF") << "2\r\n"
                             << "2" << 2;
    QTest::newRow("12 CR") << "12\r"
                           << "12" << 12;
    QTest::newRow("a line break inside stays") << "2\n5"
                                               << "2\n5" << 2;
}

void TestHostileCopies::pasteLosesItsTrailingLineBreak() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(int, copies);
    openWindow("en_US");
    QLineEdit* field = pasteIntoCopiesField(pasted);
    QVERIFY2(field, "File > Print opened no Print dialog");
    QCOMPARE(field->text(), kept);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(printers_->current().documents().size(), std::size_t(copies));
}

TALOREN_WIDGET_TEST_MAIN(TestHostileCopies)
#include "tst_hostile_copies.moc"
