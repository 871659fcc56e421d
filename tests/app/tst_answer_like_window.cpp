// The command line answers as the window shows: the same texts typed into the real window (key
// by key, each field left with Tab, an entry chosen with Down) and given to the built program
// in the same locale give the same field texts, list, caption and recipe, or the same range
// message; with --all, every entry chosen in turn in the window gives the caption and recipe
// the text answer holds, and the figures of its CSV row.
#include "entry/entry_checks.h"
#include "tests/support/main_window_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/widget_test_main.h"
#include "ui/desktop/locale_marks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>
#include <tuple>

using TestSupport::MainWindowFixture;

namespace {

// The program's marks come from the environment, as the window's come from QLocale().
QString languageOf(const QString& locale) {
    return "LANG=" + (locale == "C" ? QString("C") : locale) + ".UTF-8";
}

} // namespace

class TestAnswerLikeWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sameAsTyped_data();
    void sameAsTyped();
    void everyEntryAsTheWindowShowsIt_data();
    void everyEntryAsTheWindowShowsIt();

private:
    std::unique_ptr<MainWindowFixture> fixture_;
};

void TestAnswerLikeWindow::init() {
    fixture_ = std::make_unique<MainWindowFixture>();
}

void TestAnswerLikeWindow::cleanup() {
    fixture_->close();
    QVERIFY2(fixture_->unexpectedModals().isEmpty(), qPrintable(fixture_->unexpectedModals()));
    fixture_.reset();
    QLocale::setDefault(QLocale::c());
}

void TestAnswerLikeWindow::sameAsTyped_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("downs"); // Down keys in the list after the three fields

    QTest::newRow("worked example, MES") << "C"
                                         << "6.5"
                                         << "50"
                                         << "100" << 2;
    QTest::newRow("first entry") << "en_US"
                                 << "7"
                                 << "25"
                                 << "250" << 0;
    QTest::newRow("last entry, reformatted pH") << "C"
                                                << "7.04"
                                                << "20"
                                                << "13" << 5;
    QTest::newRow("marks at the ends") << "C"
                                       << "5."
                                       << "1"
                                       << "10" << 1;
    QTest::newRow("no suitable buffer") << "C"
                                        << "11.7"
                                        << "50"
                                        << "100" << 0;
    QTest::newRow("no volume") << "C"
                               << "4.8"
                               << "20"
                               << "" << 1;
    QTest::newRow("pH refused") << "C"
                                << "14"
                                << "50"
                                << "100" << 0;
    QTest::newRow("concentration refused") << "C"
                                           << "6.5"
                                           << ".5"
                                           << "100" << 0;
    QTest::newRow("volume refused") << "C"
                                    << "6.5"
                                    << "50"
                                    << "9" << 0;
    QTest::newRow("German") << "de_DE"
                            << "6,5"
                            << "50"
                            << "100" << 2;
    QTest::newRow("German, a comma first: 0,5 mM is refused") << "de_DE"
                                                              << "9"
                                                              << ",5"
                                                              << "100" << 1;
    QTest::newRow("French") << "fr_FR"
                            << "4,8"
                            << "25,5"
                            << "11" << 3;
    QTest::newRow("Swiss German") << "de_CH"
                                  << "10.1"
                                  << "250"
                                  << "500" << 2;
}

void TestAnswerLikeWindow::sameAsTyped() {
    QFETCH(QString, locale);
    QFETCH(QString, pH);
    QFETCH(QString, concentration);
    QFETCH(QString, volume);
    QFETCH(int, downs);

    // The window's marks come from QLocale(), the program's from the environment.
    QLocale::setDefault(QLocale(locale));
    QVERIFY(fixture_->open());
    fixture_->enter(pH, concentration, volume);
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    if (list->isEnabled()) {
        list->setFocus();
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
    }
    const QStringList messages = fixture_->desktop.messages;

    QStringList arguments{"--ph", pH, "--json"};
    if (!concentration.isEmpty()) {
        arguments << "--concentration" << concentration;
    }
    if (!volume.isEmpty()) {
        arguments << "--volume" << volume;
    }
    // A chosen entry promises a recipe, which needs both values; without them the answer is
    // the list alone.
    const bool listAlone = concentration.isEmpty() || volume.isEmpty();
    if (list->isEnabled() && list->currentRow() >= 0 && !listAlone) {
        arguments << "--entry" << QString::number(list->currentRow() + 1);
    }
    const QString environment = languageOf(locale);
    const TestSupport::ProgramRun run = TestSupport::runProgram(arguments, {environment});
    QVERIFY2(run.finished, "no answer");

    if (!messages.isEmpty()) {
        // The window showed the range message; the program says the same, after the option.
        QCOMPARE(run.exitCode, 1);
        QStringList said;
        for (const QString& line : QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts)) {
            said << line.section(": ", -1);
        }
        QCOMPARE(said, messages);
        return;
    }
    // Where the window's field shows another number than was typed, a note says what the
    // field took, in the field's text.
    QStringList notes;
    const NumberText::NumberFormat marks = Gui::numberFormatOf(QLocale());
    for (const auto& [option, typed, field] :
         {std::tuple{"--ph", pH, "txtPH"}, std::tuple{"--concentration", concentration, "txtConc"},
          std::tuple{"--volume", volume, "txtVolume"}}) {
        const QString shownText = fixture_->child<QLineEdit>(field)->text();
        if (EntryChecks::textToNumber(typed.toStdString(), marks) !=
            EntryChecks::textToNumber(shownText.toStdString(), marks)) {
            notes << QString("taloren: %1: %2 is taken as %3").arg(option, typed, shownText);
        }
    }
    if (listAlone) {
        notes << "taloren: the list alone: a recipe needs --concentration and --volume";
    }
    QCOMPARE(QString::fromUtf8(run.err).split('\n', Qt::SkipEmptyParts), notes);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject answer = QJsonDocument::fromJson(run.out).object();

    const QJsonObject inputs = answer.value("inputs").toObject();
    QCOMPARE(inputs.value("pH").toObject().value("text").toString(),
             fixture_->child<QLineEdit>("txtPH")->text());
    QCOMPARE(inputs.value("concentration_mM").toObject().value("text").toString(),
             fixture_->child<QLineEdit>("txtConc")->text());
    QCOMPARE(inputs.value("volume_ml").toObject().value("text").toString(),
             fixture_->child<QLineEdit>("txtVolume")->text());

    QStringList shown;
    if (list->isEnabled()) {
        for (int row = 0; row < list->count(); ++row) {
            shown << list->item(row)->data(Qt::AccessibleTextRole).toString();
        }
    }
    QStringList answered;
    for (const QJsonValue& entry : answer.value("entries").toArray()) {
        answered << entry.toObject().value("text").toString();
    }
    QCOMPARE(answered, shown);

    if (listAlone) {
        // The window shows the empty recipe, the answer none.
        QCOMPARE(fixture_->child<QLabel>("lblRecipe")->text(), "Recipe");
        QCOMPARE(fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText(), QString());
        QVERIFY(!answer.contains("caption") && !answer.contains("recipe"));
        return;
    }
    QCOMPARE(answer.value("caption").toString(), fixture_->child<QLabel>("lblRecipe")->text());
    QStringList recipe;
    for (const QJsonValue& line : answer.value("recipe").toArray()) {
        recipe << line.toString();
    }
    const QString screen = fixture_->child<QPlainTextEdit>("txtRecipe")->toPlainText();
    QCOMPARE(recipe, screen.isEmpty() ? QStringList{} : screen.split('\n'));
}

void TestAnswerLikeWindow::everyEntryAsTheWindowShowsIt_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QString>("concentration");
    QTest::addColumn<QString>("volume");

    QTest::newRow("worked example") << "C"
                                    << "6.5"
                                    << "50"
                                    << "100";
    QTest::newRow("German") << "de_DE"
                            << "6,5"
                            << "50"
                            << "100";
    QTest::newRow("French, a volume below the water") << "fr_FR"
                                                      << "4,8"
                                                      << "25,5"
                                                      << "11";
    QTest::newRow("no volume: refused") << "C"
                                        << "4.8"
                                        << "20"
                                        << "";
    QTest::newRow("no suitable buffer") << "C"
                                        << "11.7"
                                        << "50"
                                        << "100";
}

void TestAnswerLikeWindow::everyEntryAsTheWindowShowsIt() {
    QFETCH(QString, locale);
    QFETCH(QString, pH);
    QFETCH(QString, concentration);
    QFETCH(QString, volume);

    QLocale::setDefault(QLocale(locale));
    QVERIFY(fixture_->open());
    fixture_->enter(pH, concentration, volume);
    QCOMPARE(fixture_->desktop.messages, QStringList{});
    auto* list = fixture_->child<QListWidget>("lstBuffers");
    const auto* caption = fixture_->child<QLabel>("lblRecipe");
    const auto* recipe = fixture_->child<QPlainTextEdit>("txtRecipe");

    // The text answer as the window shows it: the list, then each entry's caption and recipe.
    QString shown = "Suitable buffer components:\n";
    QStringList names;
    QStringList recipes;
    for (int row = 0; row < list->count(); ++row) {
        // Without entries the list holds the one line that says so, and the window no recipe.
        shown += (list->isEnabled() ? list->item(row)->data(Qt::AccessibleTextRole).toString()
                                    : list->item(row)->text()) +
                 "\n";
        if (list->isEnabled()) {
            names << list->item(row)->data(Qt::AccessibleTextRole).toString();
        }
    }
    list->setFocus();
    for (int row = 0; row < names.size(); ++row) {
        if (row > 0) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(list->currentRow(), row);
        const QString text = recipe->toPlainText();
        shown += "\n" + caption->text() + "\n" + (text.isEmpty() ? QString() : text + "\n");
        recipes << text;
    }

    QStringList arguments{"--ph", pH, "--concentration", concentration, "--all"};
    if (!volume.isEmpty()) {
        arguments << "--volume" << volume;
    }
    const QString environment = languageOf(locale);
    const TestSupport::ProgramRun text = TestSupport::runProgram(arguments, {environment});
    QVERIFY2(text.finished, "no answer");
    if (volume.isEmpty()) {
        // The window shows each entry's empty recipe; the command line refuses to promise them.
        QCOMPARE(text.exitCode, 2);
        QVERIFY2(text.err.startsWith("taloren: --all asks for a recipe, which needs "
                                     "--concentration and --volume; missing: --volume\n"),
                 text.err.constData());
        QVERIFY(text.out.isEmpty());
        return;
    }
    QCOMPARE(QString::fromUtf8(text.err), QString());
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(QString::fromUtf8(text.out), shown);

    const TestSupport::ProgramRun csv =
        TestSupport::runProgram(arguments << "--csv", {environment});
    QVERIFY2(csv.finished, "no answer");
    QCOMPARE(csv.exitCode, 0);
    QStringList lines = QString::fromUtf8(csv.out).split("\r\n");
    QCOMPARE(lines.takeLast(), QString()); // every record ends with CR LF
    const QStringList header = lines.takeFirst().split(',');
    QCOMPARE(lines.size(), names.size());
    // The figures as the window writes them: in its decimal mark.
    const QString mark = QLocale().decimalPoint();
    for (int row = 0; row < lines.size(); ++row) {
        QVERIFY2(!lines[row].contains('"'), qPrintable(lines[row])); // no field needs quotes
        const QStringList fields = lines[row].split(',');
        QCOMPARE(fields.size(), header.size());
        const auto field = [&](const char* column) {
            return fields.value(header.indexOf(QLatin1String(column)));
        };
        QCOMPARE(field("position"), QString::number(row + 1));
        QVERIFY2(names[row].startsWith(field("name") + ", pKa "), qPrintable(names[row]));
        const QString mass = field("mass_g");
        if (mass.isEmpty()) {
            QVERIFY2(!recipes[row].contains("Dissolve"), qPrintable(recipes[row]));
            continue;
        }
        QVERIFY2(recipes[row].contains("Dissolve " + QString(mass).replace('.', mark) + " g "),
                 qPrintable(mass + " in " + recipes[row]));
        QVERIFY2(recipes[row].contains("in about " + field("water_ml") + " ml "),
                 qPrintable(field("water_ml") + " in " + recipes[row]));
        QVERIFY2(recipes[row].contains(" " + field("finalVolume_ml") + " ml"),
                 qPrintable(field("finalVolume_ml") + " in " + recipes[row]));
    }
}

TALOREN_WIDGET_TEST_MAIN(TestAnswerLikeWindow)

#include "tst_answer_like_window.moc"
