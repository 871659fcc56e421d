/*
 * Prints recipes with printRecipe on a recording printer and checks them at two levels: the exact
 * sequence of printer calls, and the finished documents with the text, position and font of each
 * line. A request is built from field texts and a position in the list of suitable buffers. That
 * list is state shared through BufferData: the table is loaded once, init searches it for pH 6.5,
 * and tests with rows for another pH search again before they print. A recording feedback logs the
 * busy pointer, beeps, turns between copies and messages in order, so the tests can also check
 * what the user sees and when.
 */
#include "core/buffer_search.h"
#include "entry/entry_checks.h"
#include "printing/recipe_page.h"
#include "tests/support/recording_feedback.h"
#include "tests/support/recording_printer.h"

#include <QtTest>

using namespace Printing;
using namespace TestSupport;
using Kind = PrintEvent::Kind;
using NumberText::NumberFormat;

// QTest::addColumn and QFETCH carry these types in the margin rows, which needs them declared as
// metatypes. The macro has to stand outside every namespace and ahead of the first use.
Q_DECLARE_METATYPE(RecordingPrinter::WidthModel)
Q_DECLARE_METATYPE(FontState)

namespace {

// The first text is the decimal mark: with commaMarks "6,5" is read as 6.5 and a number prints as
// "6,5".
const NumberFormat dotMarks{".", ","};
const NumberFormat commaMarks{",", "."};
const std::string footer = "Taloren Morvane - (C) 2026 Taloren Morvane contributors";

// Each kind fills just what it uses and leaves the rest empty or 0: a piece has a text, a font
// size a value, and a Number both. Bold and underline are 1 for on and 0 for off.
PrintEvent call(Kind kind, std::string text = {}, double value = 0.0) {
    return PrintEvent{kind, std::move(text), value};
}
PrintEvent piece(std::string text) {
    return call(Kind::Piece, std::move(text));
}
PrintEvent x(double twips) {
    return call(Kind::CurrentX, {}, twips);
}
PrintEvent lineEnd() {
    return call(Kind::LineEnd);
}

// The kind's value is the index into the names, so they have to stay in the order of the
// enumerators, and a new kind needs its name at the same place. The two texts go in with one arg()
// call, so a "%2" inside the first is not taken for a placeholder.
QString describe(const PrintEvent& e) {
    static const char* const names[] = {"FontName", "FontBold",  "FontSize", "FontUnderline",
                                        "CurrentX", "TextWidth", "Piece",    "Number",
                                        "LineEnd",  "EndDoc"};
    return QStringLiteral("%1(\"%2\", %3)")
        .arg(QLatin1String(names[static_cast<int>(e.kind)]), QString::fromStdString(e.text))
        .arg(e.value);
}

// The request as the main window reads it from its fields.
RecipeRequest request(const std::string& pH, const std::string& conc, const std::string& volume,
                      int position, const NumberFormat& marks = dotMarks) {
    // The marks used to read the texts have to be the ones later given to printRecipe, as both
    // come from one locale. The position counts from 0 in the list of suitable buffers, and -1
    // stands for no entry selected.
    return RecipeRequest{EntryChecks::textToNumber(pH, marks),
                         EntryChecks::textToNumber(conc, marks),
                         EntryChecks::textToNumber(volume, marks), position};
}

// Drops positions and fonts, for tests that compare wording alone.
std::vector<std::string> texts(const PrintedDocument& document) {
    std::vector<std::string> lines;
    for (const PrintedLine& line : document) {
        lines.push_back(line.text);
    }
    return lines;
}

} // namespace

class TestRecipePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { BufferData::loadBufferTable(); }
    // Qt Test runs this before each data row as well as each plain test, so a row that searched
    // for another pH leaves nothing behind for the next.
    void init() { BufferData::findSuitableBuffers(6.5); }

    void workedPageMakesExactlyTheseCalls();
    void workedPageReadsLineByLine();
    void copies();
    void copies_data();
    void beepsWithoutSomethingToPrint();
    void beepsWithoutSomethingToPrint_data();
    void linesFollowTheEntries();
    void linesFollowTheEntries_data();
    void commaLocaleMarksOnlyTheLocaleNumbers();
    void marginsComeFromTheFontAtTheStart();
    void marginsComeFromTheFontAtTheStart_data();
    void refusedDocumentStopsTheRun();
    void refusedDocumentStopsTheRun_data();
    void numberItems();
    void numberItems_data();
};

// The worked page: MES (third entry at pH 6.5), 50 mM, 100 ml. The recording printer starts in
// Courier New 10, 50 twips a character: margins 1000 and 1250.
void TestRecipePage::workedPageMakesExactlyTheseCalls() {
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    printRecipe(request("6.5", "50.00", "100", 2), 1, printer, feedback, dotMarks);

    // Both widths are measured before Arial is set: 20 spaces at 50 twips give the left margin
    // 1000, and 5 more give 1000 + 250 = 1250 for the steps. Figures put in as pieces bring their
    // own leading blank, and "50.00" comes out as " 50". The pH is a number item with a blank on
    // either side, which is why "to pH" and "at 25" have none there. The water is 0.8 of the
    // volume, 80 for 100 ml. The font changes are part of the sequence, so moving one past a line
    // end fails the test.
    std::vector<PrintEvent> expected{call(Kind::TextWidth, std::string(20, ' ')),
                                     call(Kind::TextWidth, std::string(5, ' ')),
                                     call(Kind::FontName, "Arial"),
                                     call(Kind::FontBold, {}, 1),
                                     call(Kind::FontSize, {}, 11),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     call(Kind::FontUnderline, {}, 1),
                                     x(1000),
                                     piece("MES"),
                                     piece(" buffer recipe"),
                                     lineEnd(),
                                     lineEnd(),
                                     call(Kind::FontUnderline, {}, 0),
                                     call(Kind::FontBold, {}, 0),
                                     x(1000),
                                     piece("To obtain"),
                                     piece(" 100"),
                                     piece(" ml of"),
                                     piece(" 50"),
                                     piece(" mM "),
                                     piece("MES"),
                                     piece(" buffer (pKa"),
                                     piece(" 6.21"),
                                     piece(")"),
                                     lineEnd(),
                                     lineEnd(),
                                     x(1250),
                                     piece("Dissolve "),
                                     piece("0.9760"),
                                     piece(" g "),
                                     piece("free acid in about "),
                                     piece("80"),
                                     piece(" ml of pure water"),
                                     lineEnd(),
                                     x(1250),
                                     piece("Titrate with 1 M "),
                                     piece("NaOH "),
                                     piece("to pH"),
                                     call(Kind::Number, " 6.5 ", 6.5),
                                     piece("at 25\u00B0C"),
                                     lineEnd(),
                                     x(1250),
                                     piece("Make up volume to"),
                                     piece(" 100"),
                                     piece(" ml"),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     call(Kind::FontUnderline, {}, 1),
                                     x(1000),
                                     piece("ATTENTION"),
                                     lineEnd(),
                                     call(Kind::FontUnderline, {}, 0),
                                     x(1000),
                                     piece("Be aware that the pH will change with temparature,"),
                                     lineEnd(),
                                     x(1000),
                                     piece("buffer additives,..."),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     lineEnd(),
                                     x(1000),
                                     call(Kind::FontBold, {}, 1),
                                     call(Kind::FontSize, {}, 8),
                                     piece(footer),
                                     lineEnd(),
                                     call(Kind::EndDoc)};

    const auto& actual = printer.events();
    // Compares call by call up to the shorter length first, so that a failure names the first call
    // that differs. The size check afterwards catches calls missing or added at the end.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        QVERIFY2(actual[i] == expected[i],
                 qPrintable(QStringLiteral("call %1: %2, expected %3")
                                .arg(i)
                                .arg(describe(actual[i]), describe(expected[i]))));
    }
    QCOMPARE(actual.size(), expected.size());
    // With a single copy there is no turn between copies, so the log holds nothing else.
    QCOMPARE(feedback.log, (std::vector<std::string>{"busy", "normal"}));
}

void TestRecipePage::workedPageReadsLineByLine() {
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    printRecipe(request("6.5", "50.00", "100", 2), 1, printer, feedback, dotMarks);
    QCOMPARE(printer.documents().size(), std::size_t{1});
    const PrintedDocument& page = printer.documents().front();

    // The members are the name, bold, the size in points and underline.
    const FontState bold{"Arial", true, 11, false};
    const FontState title{"Arial", true, 11, true};
    const FontState plain{"Arial", false, 11, false};
    const FontState underlined{"Arial", false, 11, true};
    const FontState small{"Arial", true, 8, false};
    struct Line {
        double x;
        std::string text;
        FontState font;
    };
    // An empty line has x 0, because no position is set for it, and the font in force when it
    // ends. The line after the title is therefore still bold and underlined: both are switched off
    // only after its line end. The four empty lines above the footer are still plain, since bold
    // and size 8 are set after them.
    const std::vector<Line> expected{
        {0, "", bold},
        {0, "", bold},
        {0, "", bold},
        {0, "", bold},
        {0, "", bold},
        {1000, "MES buffer recipe", title},
        {0, "", title},
        {1000, "To obtain 100 ml of 50 mM MES buffer (pKa 6.21)", plain},
        {0, "", plain},
        {1250, "Dissolve 0.9760 g free acid in about 80 ml of pure water", plain},
        {1250, "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", plain},
        {1250, "Make up volume to 100 ml", plain},
        {0, "", plain},
        {0, "", plain},
        {1000, "ATTENTION", underlined},
        {1000, "Be aware that the pH will change with temparature,", plain},
        {1000, "buffer additives,...", plain},
        {0, "", plain},
        {0, "", plain},
        {0, "", plain},
        {0, "", plain},
        {1000, footer, small}};
    // Checked before the loop, which indexes the page without a bounds check.
    QCOMPARE(page.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QByteArray where = "line " + QByteArray::number(static_cast<int>(i + 1));
        QVERIFY2(page[i].text == expected[i].text, where + ": " + page[i].text.c_str());
        QVERIFY2(page[i].x == expected[i].x, where);
        QVERIFY2(page[i].font == expected[i].font, where);
    }
}

void TestRecipePage::copies_data() {
    QTest::addColumn<int>("copies");
    QTest::newRow("0 copies: busy and straight back, nothing printed") << 0;
    QTest::newRow("1 copy") << 1;
    QTest::newRow("3 copies: three separate documents") << 3;
    QTest::newRow("255 copies, the most one count holds") << 255;
}

void TestRecipePage::copies() {
    QFETCH(int, copies);
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    // The count is a single byte, so rows have to stay within 0 to 255; 256 would arrive as 0
    // copies.
    printRecipe(request("6.5", "50.00", "100", 2), static_cast<std::uint8_t>(copies), printer,
                feedback, dotMarks);

    // The desktop gets its turn between two copies, not before the first or after the last.
    std::vector<std::string> expectedLog{"busy"};
    // Three copies give two turns. The max keeps 0 copies at no turns, where -1 would turn into a
    // huge unsigned count.
    expectedLog.insert(expectedLog.end(), static_cast<std::size_t>(std::max(copies - 1, 0)),
                       "between copies");
    expectedLog.push_back("normal");
    QCOMPARE(feedback.log, expectedLog);
    QCOMPARE(printer.documents().size(), static_cast<std::size_t>(copies));
    // Each job is named after its title line.
    QCOMPARE(printer.documentNames(),
             std::vector<std::string>(static_cast<std::size_t>(copies), "MES buffer recipe"));
    // With 0 copies the body does not run, so front() is not called on an empty list. Each copy
    // has to be a complete page of 22 lines.
    for (const PrintedDocument& document : printer.documents()) {
        QCOMPARE(texts(document), texts(printer.documents().front()));
        QCOMPARE(document.size(), std::size_t{22});
    }
    // Counts over the calls of all copies together.
    const auto count = [&](Kind kind) {
        return std::count_if(printer.events().begin(), printer.events().end(),
                             [kind](const PrintEvent& e) { return e.kind == kind; });
    };
    // The margins are measured once per call, whatever the number of copies.
    QCOMPARE(count(Kind::TextWidth), 2);
    // Each copy ends its own document, so 3 copies are 3 jobs and not one job of 3 pages.
    QCOMPARE(count(Kind::EndDoc), copies);
}

void TestRecipePage::beepsWithoutSomethingToPrint_data() {
    // searchPH fills the list of suitable buffers, while pH is the text of the field. They are
    // separate columns so that a row can leave the field empty and still have a valid entry
    // selected.
    QTest::addColumn<double>("searchPH");
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QString>("conc");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("copies");
    QTest::newRow("empty pH field") << 6.5 << ""
                                    << "50.00"
                                    << "100" << 2 << 1;
    QTest::newRow("empty concentration field") << 6.5 << "6.5"
                                               << ""
                                               << "100" << 2 << 1;
    QTest::newRow("empty volume field") << 6.5 << "6.5"
                                        << "50.00"
                                        << "" << 2 << 1;
    // Spaces alone count as no entry, just like an empty field.
    QTest::newRow("blank volume field") << 6.5 << "6.5"
                                        << "50.00"
                                        << "   " << 2 << 1;
    // A zero is readable as a number, yet it is treated like a missing entry: there is no recipe
    // for it.
    QTest::newRow("concentration 0") << 6.5 << "6.5"
                                     << "0"
                                     << "100" << 2 << 1;
    QTest::newRow("no entry selected") << 6.5 << "6.5"
                                       << "50.00"
                                       << "100" << -1 << 1;
    // The position is -1 because an empty list has nothing to select. The fields themselves are
    // all filled in, so the missing selection alone has to cause the beep.
    QTest::newRow("pH 11.7: no suitable buffers, so nothing selected") << 11.7 << "11.7"
                                                                       << "50.00"
                                                                       << "100" << -1 << 1;
    // Shows that the entries are checked before the count: with good entries, 0 copies give "busy"
    // and "normal" and no beep.
    QTest::newRow("0 copies with an empty field still beeps") << 6.5 << "6.5"
                                                              << ""
                                                              << "100" << 2 << 0;
}

void TestRecipePage::beepsWithoutSomethingToPrint() {
    QFETCH(double, searchPH);
    QFETCH(QString, pH);
    QFETCH(QString, conc);
    QFETCH(QString, volume);
    QFETCH(int, position);
    QFETCH(int, copies);
    // Replaces the list init made for pH 6.5. It has to come before printRecipe, which finds the
    // buffer through the position in the current list.
    BufferData::findSuitableBuffers(searchPH);
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    printRecipe(request(pH.toStdString(), conc.toStdString(), volume.toStdString(), position),
                static_cast<std::uint8_t>(copies), printer, feedback, dotMarks);

    // The beep is the whole log, so the entries are checked before the pointer turns busy.
    QCOMPARE(feedback.log, std::vector<std::string>{"beep"});
    QVERIFY(printer.events().empty()); // not even the margins are measured
}

void TestRecipePage::linesFollowTheEntries_data() {
    QTest::addColumn<double>("searchPH");
    QTest::addColumn<QString>("pH");
    QTest::addColumn<QString>("conc");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("lines"); // lines 6, 8, 10, 11 and 12

    // The limit itself still belongs to the weaker titrant. The mass follows from 0.02 mol/l x 0.1
    // l x 195.2 g/mol = 0.3904 g.
    QTest::newRow("exactly 20 mM takes the 0.1 M titrant")
        << 6.5 << "6.5"
        << "20.00"
        << "100" << 2
        << QStringList{"MES buffer recipe", "To obtain 100 ml of 20 mM MES buffer (pKa 6.21)",
                       "Dissolve 0.3904 g free acid in about 80 ml of pure water",
                       "Titrate with 0.1 M NaOH to pH 6.5 at 25\u00B0C",
                       "Make up volume to 100 ml"};
    // Just over the limit, so the stronger titrant is used. The mass 0.39059 g is rounded to four
    // decimals.
    QTest::newRow("20.01 mM takes the 1 M titrant")
        << 6.5 << "6.5"
        << "20.01"
        << "100" << 2
        << QStringList{"MES buffer recipe", "To obtain 100 ml of 20.01 mM MES buffer (pKa 6.21)",
                       "Dissolve 0.3906 g free acid in about 80 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 100 ml"};
    // A tenth of the volume in the worked page, so a tenth of the mass and of the water: 0.0976 g
    // and 8 ml.
    QTest::newRow("volume 10: water 8")
        << 6.5 << "6.5"
        << "50.00"
        << "10" << 2
        << QStringList{"MES buffer recipe", "To obtain 10 ml of 50 mM MES buffer (pKa 6.21)",
                       "Dissolve 0.0976 g free acid in about 8 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 10 ml"};
    // 0.8 x 11 = 8.8 goes up to 9, so the water is not cut off to whole ml. The mass 0.10736 g
    // becomes 0.1074.
    QTest::newRow("volume 11: water 8.8 shows 9")
        << 6.5 << "6.5"
        << "50.00"
        << "11" << 2
        << QStringList{"MES buffer recipe", "To obtain 11 ml of 50 mM MES buffer (pKa 6.21)",
                       "Dissolve 0.1074 g free acid in about 9 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 11 ml"};
    // 0.8 x 13 = 10.4 goes down to 10, so the water is not rounded up as a rule either. Together
    // with the row for 11 ml this pins rounding to the nearest ml.
    QTest::newRow("volume 13: water 10.4 shows 10")
        << 6.5 << "6.5"
        << "50.00"
        << "13" << 2
        << QStringList{"MES buffer recipe", "To obtain 13 ml of 50 mM MES buffer (pKa 6.21)",
                       "Dissolve 0.1269 g free acid in about 10 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 13 ml"};
    // The mass keeps its four decimals, 4.8800, while the volume and the concentration lose their
    // trailing zeros.
    QTest::newRow("volume 500: water 400")
        << 6.5 << "6.5"
        << "50.00"
        << "500" << 2
        << QStringList{"MES buffer recipe", "To obtain 500 ml of 50 mM MES buffer (pKa 6.21)",
                       "Dissolve 4.8800 g free acid in about 400 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 500 ml"};
    // At pH 7 another list applies, and its first entry is ACES. The mass is 0.0255 mol/l x 0.25 l
    // x 182.2 g/mol = 1.1615 g, and "25.50" prints as 25.5.
    QTest::newRow("pH text 7, not yet reformatted, prints as 7")
        << 7.0 << "7"
        << "25.50"
        << "250" << 0
        << QStringList{"ACES buffer recipe", "To obtain 250 ml of 25.5 mM ACES buffer (pKa 6.99)",
                       "Dissolve 1.1615 g free acid in about 200 ml of pure water",
                       "Titrate with 1 M NaOH to pH 7 at 25\u00B0C", "Make up volume to 250 ml"};
    // The request holds the pH as a number, not as typed, so "7.0" gives the same page as "7".
    QTest::newRow("pH 7.0 prints as 7")
        << 7.0 << "7.0"
        << "25.50"
        << "250" << 0
        << QStringList{"ACES buffer recipe", "To obtain 250 ml of 25.5 mM ACES buffer (pKa 6.99)",
                       "Dissolve 1.1615 g free acid in about 200 ml of pure water",
                       "Titrate with 1 M NaOH to pH 7 at 25\u00B0C", "Make up volume to 250 ml"};
    // Position 1 in the list for pH 6.5 is Citrate, one ahead of MES at 2; taking the position for
    // an index into the whole table would print some other buffer. The formula of the salt stands
    // where other buffers have "free acid". The mass is 0.25 mol/l x 0.5 l x 294.1 g/mol = 36.7625
    // g.
    QTest::newRow("the slot behind the position: Citrate at pH 6.5 is the salt")
        << 6.5 << "6.5"
        << "250.00"
        << "500" << 1
        << QStringList{"Citrate buffer recipe",
                       "To obtain 500 ml of 250 mM Citrate buffer (pKa 6.4)",
                       "Dissolve 36.7625 g C6H5O7Na3*2H20 in about 400 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 500 ml"};
}

void TestRecipePage::linesFollowTheEntries() {
    QFETCH(double, searchPH);
    QFETCH(QString, pH);
    QFETCH(QString, conc);
    QFETCH(QString, volume);
    QFETCH(int, position);
    QFETCH(QStringList, lines);
    BufferData::findSuitableBuffers(searchPH);
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    printRecipe(request(pH.toStdString(), conc.toStdString(), volume.toStdString(), position), 1,
                printer, feedback, dotMarks);

    QCOMPARE(printer.documents().size(), std::size_t{1});
    const auto page = texts(printer.documents().front());
    // Makes sure of the indexes below, which are one less than the line numbers given with the
    // column.
    QCOMPARE(page.size(), std::size_t{22});
    const QStringList printed{QString::fromStdString(page[5]), QString::fromStdString(page[7]),
                              QString::fromStdString(page[9]), QString::fromStdString(page[10]),
                              QString::fromStdString(page[11])};
    QCOMPARE(printed, lines);
}

// Only the pH printed as a number and the formatText figures take the locale's mark; the
// numberText figures keep ".".
void TestRecipePage::commaLocaleMarksOnlyTheLocaleNumbers() {
    RecordingPrinter printer("alpha");
    RecordingFeedback feedback;
    // The texts are typed with commas and read with the same marks. The position 2 relies on the
    // search for pH 6.5 in init.
    printRecipe(request("6,5", "20,01", "100", 2, commaMarks), 1, printer, feedback, commaMarks);

    QCOMPARE(printer.documents().size(), std::size_t{1});
    const auto page = texts(printer.documents().front());
    // The concentration was typed as "20,01" and still prints with a point.
    QCOMPARE(page[7], std::string("To obtain 100 ml of 20.01 mM MES buffer (pKa 6.21)"));
    QCOMPARE(page[9], std::string("Dissolve 0,3906 g free acid in about 80 ml of pure water"));
    QCOMPARE(page[10], std::string("Titrate with 1 M NaOH to pH 6,5 at 25\u00B0C"));
}

void TestRecipePage::marginsComeFromTheFontAtTheStart_data() {
    QTest::addColumn<FontState>("initial");
    QTest::addColumn<RecordingPrinter::WidthModel>("width");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("indent");

    const RecordingPrinter::WidthModel model = &RecordingPrinter::modelWidth;
    // Widths by the number of spaces, so the rounding shows.
    const auto spaces = [](double twenty, double five) {
        // Gives the two measured texts, 20 and 5 spaces, a chosen width whatever the font is. A
        // text of another length gets 100.
        return RecordingPrinter::WidthModel(
            [twenty, five](const FontState&, std::string_view text) {
                return text.size() == 20 ? twenty : text.size() == 5 ? five : 100.0;
            });
    };
    // Measuring after the change to the page's font would give 1210 here, so this row fixes the
    // order of measuring and setting the font.
    QTest::newRow("a fresh printer's font, not the page's Arial 11 bold (1210)")
        << FontState{"Courier New", false, 10, false} << model << 1000 << 1250;
    // A page ends in its footer font, so a second printout on the same printer starts from it. At
    // 44 twips a character the margins are 20 x 44 = 880 and 880 + 5 x 44 = 1100.
    QTest::newRow("what the last printout left: Arial 8 bold")
        << FontState{"Arial", true, 8, false} << model << 880 << 1100;
    // 1200.5 goes to 1200, and 1200 + 300.5 = 1500.5 goes to 1500. Rounding halves up would give
    // 1201 and 1502.
    QTest::newRow("a half rounds to the even twip")
        << FontState{} << spaces(1200.5, 300.5) << 1200 << 1500;
    // 1201.5 goes to 1202, and 1202 + 300.5 = 1502.5 goes to 1502, so one row shows a half going
    // up and another going down.
    QTest::newRow("a half rounds up to the even twip")
        << FontState{} << spaces(1201.5, 300.5) << 1202 << 1502;
    // 1000.4 becomes 1000 first, and 1000 + 250.4 = 1250.4 gives 1250. Adding the unrounded widths
    // would give 1250.8 and so 1251.
    QTest::newRow("the indent adds to the rounded left margin")
        << FontState{} << spaces(1000.4, 250.4) << 1000 << 1250;
}

void TestRecipePage::marginsComeFromTheFontAtTheStart() {
    QFETCH(FontState, initial);
    QFETCH(RecordingPrinter::WidthModel, width);
    QFETCH(int, left);
    QFETCH(int, indent);
    RecordingPrinter printer("alpha", initial, width);
    RecordingFeedback feedback;
    // Two copies, because the first leaves Arial 8 bold behind: margins measured again for the
    // second would move its lines.
    printRecipe(request("6.5", "50.00", "100", 2), 2, printer, feedback, dotMarks);

    QCOMPARE(printer.documents().size(), std::size_t{2});
    for (const PrintedDocument& page : printer.documents()) {
        // Lines are counted from 1, hence the line - 1. These are the title, the "To obtain" line,
        // the three lines of the warning and the footer; the steps at 10 to 12 are indented. Empty
        // lines have no position and are left out.
        for (const int line : {6, 8, 15, 16, 17, 22}) {
            QCOMPARE(page[line - 1].x, double(left));
        }
        for (const int line : {10, 11, 12}) {
            QCOMPARE(page[line - 1].x, double(indent));
        }
    }
}

void TestRecipePage::refusedDocumentStopsTheRun_data() {
    // refusedDocument counts from 1, so printed is one less in each row. jobsWait tells whether
    // copies already sent are still waiting in the queue, which decides if the message adds that
    // they may print later.
    QTest::addColumn<int>("refusedDocument");
    QTest::addColumn<bool>("jobsWait");
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("message");
    // Nothing was sent before, so the message has neither the count of copies nor the sentence
    // about printing later, although jobsWait is true.
    QTest::newRow("the first document refused")
        << 1 << true << 0 << "The recipe could not be printed on \"beta\": the printer is stopped.";
    // The copy already sent is not waiting, so the message stops after the count.
    QTest::newRow("the second of three refused: no third")
        << 2 << false << 1
        << "The recipe could not be printed on \"beta\": the printer is gone. Copies sent "
           "before: 1 of 3.";
    QTest::newRow("the second of three refused by a stopped queue: the first may still print")
        << 2 << true << 1
        << "The recipe could not be printed on \"beta\": the printer is stopped. Copies sent "
           "before: 1 of 3. It may still print when the printer resumes.";
    // Two copies wait, so the last sentence says "They" where the row with one copy says "It".
    QTest::newRow("the third of three refused by a stopped queue: two may still print")
        << 3 << true << 2
        << "The recipe could not be printed on \"beta\": the printer is stopped. Copies sent "
           "before: 2 of 3. They may still print when the printer resumes.";
}

void TestRecipePage::refusedDocumentStopsTheRun() {
    QFETCH(int, refusedDocument);
    QFETCH(bool, jobsWait);
    QFETCH(int, printed);
    QFETCH(QString, message);
    RecordingPrinter printer("beta");
    // The reason given here appears word for word in the message, after the printer's name.
    printer.refuseFromDocument(
        refusedDocument, jobsWait ? "the printer is stopped" : "the printer is gone", jobsWait);
    RecordingFeedback feedback;
    printRecipe(request("6.5", "50.00", "100", 2), 3, printer, feedback, dotMarks);

    QCOMPARE(printer.documents().size(), static_cast<std::size_t>(printed));
    // The refused document was ended too, as the refusal comes at its end; a further one would
    // raise the count. With the second of three refused there are 2 ends but only 1 document.
    QCOMPARE(std::count_if(printer.events().begin(), printer.events().end(),
                           [](const PrintEvent& e) { return e.kind == Kind::EndDoc; }),
             refusedDocument);
    // The normal pointer is back before the message shows.
    std::vector<std::string> expectedLog{"busy"};
    // One turn follows each copy that went out, since another was due after it. The refused one
    // gets none.
    expectedLog.insert(expectedLog.end(), static_cast<std::size_t>(printed), "between copies");
    expectedLog.insert(expectedLog.end(), {"normal", "message: " + message.toStdString()});
    QCOMPARE(feedback.log, expectedLog);
}

void TestRecipePage::numberItems_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("text");
    QTest::newRow("6.5 with a point") << 6.5 << false << " 6.5 ";
    QTest::newRow("6.5 with a comma") << 6.5 << true << " 6,5 ";
    QTest::newRow("a whole number has no mark") << 7.0 << true << " 7 ";
    // The first character is the place of the sign, a blank for a number that is not negative, so
    // the minus replaces the blank and adds no width. The blank at the end stays.
    QTest::newRow("a negative number has its minus sign ahead") << -3.25 << true << "-3,25 ";
}

void TestRecipePage::numberItems() {
    QFETCH(double, value);
    QFETCH(bool, comma);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(numberItemText(value, comma ? commaMarks : dotMarks)), text);
}

// Pages are recorded as calls rather than painted, so the tests need no GUI application and no
// display.
QTEST_GUILESS_MAIN(TestRecipePage)
#include "tst_recipe_page.moc"
