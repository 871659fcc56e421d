// What a screen reader reads in place of the laid-out texts: list entries without their column
// padding, captions without their colon, and the recipe's working steps as sentences.

#include "core/buffer_search.h"
#include "core/recipe.h"
#include "ui/access/spoken_text.h"

#include <QtTest>

using BufferData::BufferRecord;
using NumberText::NumberFormat;

namespace {

// Compares spoken texts character by character with literals from data tables. Entry names and
// captions are plain conversions of the row's values. Recipe rows depend on shared state: the
// buffer table is loaded once, a search by pH leaves its results in BufferData, and recipeDisplay
// then takes a position in those results, counted from 0. The search therefore has to run first
// and with the same pH. The last test also holds the spoken steps against the lines of the screen
// text that came from the same recipeDisplay call.
const NumberFormat dotMarks{".", ","};
const NumberFormat commaMarks{",", "."};

// Only "," selects the comma marks; another string, even a mistyped one, gives the dot marks.
NumberFormat marksWith(const QString& decimalMark) {
    return decimalMark == "," ? commaMarks : dotMarks;
}

} // namespace

class TestSpokenText : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once, ahead of the first test function, so the searches by pH find a filled
    // table.
    void initTestCase() { BufferData::loadBufferTable(); }

    void entryName_data();
    void entryName();
    void captionAsName_data();
    void captionAsName();
    void recipeSteps_data();
    void recipeSteps();
    void neutralRecipeHasNoSteps_data();
    void neutralRecipeHasNoSteps();
    void stepsAreTheLinesTheScreenShows_data();
    void stepsAreTheLinesTheScreenShows();
};

void TestSpokenText::entryName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("pKa");
    QTest::addColumn<QString>("decimalMark");
    QTest::addColumn<QString>("expected");
    // 6.99f is stored as about 6.98999977, so the text has to be rounded to two decimals and not
    // cut, which would give 6.98.
    QTest::newRow("ACES") << "ACES" << 6.99f << "."
                          << "ACES, pKa 6.99";
    QTest::newRow("comma locale: the mark the list shows") << "ACES" << 6.99f << ","
                                                           << "ACES, pKa 6,99";
    QTest::newRow("pKa of 10 and more") << "CAPS" << 10.51f << "."
                                        << "CAPS, pKa 10.51";
    QTest::newRow("whole pKa keeps two decimals") << "Maleate" << 2.0f << "."
                                                  << "Maleate, pKa 2.00";
    QTest::newRow("long name, no padding") << "Nineteen-character" << 7.2f << "."
                                           << "Nineteen-character, pKa 7.20";
}

void TestSpokenText::entryName() {
    QFETCH(QString, name);
    QFETCH(float, pKa);
    QFETCH(QString, decimalMark);
    QFETCH(QString, expected);
    // The last two values are filler: the expected texts are made of the name and the pKa alone.
    const BufferRecord record{name.toStdString(), pKa, 100.0f, "free acid"};
    QCOMPARE(QString::fromStdString(Gui::spokenEntryName(record, marksWith(decimalMark))),
             expected);
}

void TestSpokenText::captionAsName_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    QTest::newRow("list caption") << "Suitable buffer components:"
                                  << "Suitable buffer components";
    QTest::newRow("recipe caption") << "Recipe for MES buffer:"
                                    << "Recipe for MES buffer";
    QTest::newRow("no colon") << "Recipe"
                              << "Recipe";
    // Blanks go at both ends even when there is no colon to remove.
    QTest::newRow("blanks around") << "  pKa "
                                   << "pKa";
    // Taking off the colon leaves "Printer " with a blank at its end, so blanks must be trimmed
    // after the colon has gone and not just before.
    QTest::newRow("blank before the colon") << "Printer :"
                                            << "Printer";
    QTest::newRow("only the trailing colon goes") << "Ratio 1:2:"
                                                  << "Ratio 1:2";
    // Nothing remains once the colon is gone; the result is an empty name, not the colon kept as a
    // fallback.
    QTest::newRow("colon alone") << ":"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSpokenText::captionAsName() {
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(Gui::captionAsName(caption.toStdString())), expected);
}

void TestSpokenText::recipeSteps_data() {
    QTest::addColumn<double>("pH");
    QTest::addColumn<double>("concentration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("decimalMark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("MES at pH 6.5")
        << 6.5 << 50.0 << 100.0 << 2 << "."
        << "Dissolve 0.9760 g free acid in about 80 ml of pure water. "
           "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 100 ml.";
    // 0.00255 mol x 195.2 g/mol = 0.49776 g, rounded to 0,4978. The pH keeps its dot although the
    // marks are the comma ones. At 25.5 mM the titrant is still 1 M.
    QTest::newRow("comma locale: mass and water only")
        << 6.5 << 25.5 << 100.0 << 2 << ","
        << "Dissolve 0,4978 g free acid in about 80 ml of pure water. "
           "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 100 ml.";
    // 20 mM itself already belongs to the weak titrant. 20 mM in 250 ml is 0.005 mol, and 1.4705 g
    // of the salt means 294.1 g/mol.
    QTest::newRow("20 mM and less: 0.1 M titrant, salt reagent")
        << 6.5 << 20.0 << 250.0 << 1 << "."
        << "Dissolve 1.4705 g C6H5O7Na3*2H20 in about 200 ml of pure water. "
           "Titrate with 0.1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 250 ml.";
}

void TestSpokenText::recipeSteps() {
    QFETCH(double, pH);
    QFETCH(double, concentration);
    QFETCH(double, volume);
    QFETCH(int, position);
    QFETCH(QString, decimalMark);
    QFETCH(QString, expected);
    BufferData::findSuitableBuffers(pH);
    const Recipe::Display recipe =
        Recipe::recipeDisplay(pH, concentration, volume, position, marksWith(decimalMark));
    QCOMPARE(QString::fromStdString(Gui::spokenRecipeSteps(recipe.steps)), expected);
}

// A row spoils one input of the valid MES recipe (pH 6.5, 50 mM, 100 ml, position 2) and leaves
// the others as they are, so an empty result can be put down to that input.
void TestSpokenText::neutralRecipeHasNoSteps_data() {
    QTest::addColumn<double>("pH");
    QTest::addColumn<double>("concentration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("position");
    QTest::newRow("nothing selected") << 6.5 << 50.0 << 100.0 << -1;
    QTest::newRow("position beyond the results") << 6.5 << 50.0 << 100.0 << 40;
    QTest::newRow("no volume") << 6.5 << 50.0 << 0.0 << 2;
    QTest::newRow("no concentration") << 6.5 << 0.0 << 100.0 << 2;
    // NaN compares false with any number, so a test such as value <= 0 lets it through; it needs a
    // row apart from the zeros.
    QTest::newRow("not a number") << 6.5 << qQNaN() << 100.0 << 2;
}

void TestSpokenText::neutralRecipeHasNoSteps() {
    QFETCH(double, pH);
    QFETCH(double, concentration);
    QFETCH(double, volume);
    QFETCH(int, position);
    BufferData::findSuitableBuffers(pH);
    const Recipe::Display recipe =
        Recipe::recipeDisplay(pH, concentration, volume, position, dotMarks);
    QCOMPARE(Gui::spokenRecipeSteps(recipe.steps), std::string());
}

// The shown lines carry no full stop. The spoken text adds one to each of the three and puts a
// blank between them, so the expected literals differ in just that.
void TestSpokenText::stepsAreTheLinesTheScreenShows_data() {
    QTest::addColumn<double>("pH");
    QTest::addColumn<double>("concentration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("decimalMark");
    QTest::addColumn<QStringList>("shown"); // lines 3 to 5 of the recipe on the screen
    QTest::addColumn<QString>("spoken");
    QTest::newRow("MES 12 at pH 6.5, 50 mM, 100 ml")
        << 6.5 << 50.0 << 100.0 << 2 << "."
        << QStringList{"Dissolve 0.9760 g free acid in about 80 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 100 ml"}
        << "Dissolve 0.9760 g free acid in about 80 ml of pure water. "
           "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 100 ml.";
    // Position 0 is the first result and a valid choice, unlike -1 for no selection. 0.005 mol x
    // 192.12 g/mol = 0.9606 g.
    QTest::newRow("Citrate 8 at pH 4.8, 20 mM, 250 ml: 0.1 M titrant")
        << 4.8 << 20.0 << 250.0 << 0 << "."
        << QStringList{"Dissolve 0.9606 g free acid in about 200 ml of pure water",
                       "Titrate with 0.1 M NaOH to pH 4.8 at 25\u00B0C", "Make up volume to 250 ml"}
        << "Dissolve 0.9606 g free acid in about 200 ml of pure water. "
           "Titrate with 0.1 M NaOH to pH 4.8 at 25\u00B0C. Make up volume to 250 ml.";
    // Masses have four decimals, so 0.001161 g is rounded up to 0.0012; the water is 80 % of 10
    // ml.
    QTest::newRow("small mass: Maleate 1 at 1 mM in 10 ml, 0.001161 g")
        << 1.5 << 1.0 << 10.0 << 1 << "."
        << QStringList{"Dissolve 0.0012 g free acid in about 8 ml of pure water",
                       "Titrate with 0.1 M NaOH to pH 1.5 at 25\u00B0C", "Make up volume to 10 ml"}
        << "Dissolve 0.0012 g free acid in about 8 ml of pure water. "
           "Titrate with 0.1 M NaOH to pH 1.5 at 25\u00B0C. Make up volume to 10 ml.";
    // 250 mM in 500 ml is 0.125 mol, times 294.1 g/mol = 36.7625 g. Four decimals stay even for a
    // large mass.
    QTest::newRow("large mass, comma locale: Citrate 13 at 250 mM in 500 ml")
        << 6.5 << 250.0 << 500.0 << 1 << ","
        << QStringList{"Dissolve 36,7625 g C6H5O7Na3*2H20 in about 400 ml of pure water",
                       "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C", "Make up volume to 500 ml"}
        << "Dissolve 36,7625 g C6H5O7Na3*2H20 in about 400 ml of pure water. "
           "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C. Make up volume to 500 ml.";
    // A whole pH loses its decimals, 7.0 becoming "7", while 6.5 and 1.5 in the other rows keep
    // theirs.
    QTest::newRow("comma locale: Phosphate 20 at 25.5 mM in 11 ml, water 8.8 shown as 9")
        << 7.0 << 25.5 << 11.0 << 3 << ","
        << QStringList{"Dissolve 0,0337 g NaH2PO4 in about 9 ml of pure water",
                       "Titrate with 1 M NaOH to pH 7 at 25\u00B0C", "Make up volume to 11 ml"}
        << "Dissolve 0,0337 g NaH2PO4 in about 9 ml of pure water. "
           "Titrate with 1 M NaOH to pH 7 at 25\u00B0C. Make up volume to 11 ml.";
}

// The list speaks the steps the screen shows, in its words and marks: the same recipe on
// both, each checked against its expected text.
void TestSpokenText::stepsAreTheLinesTheScreenShows() {
    QFETCH(double, pH);
    QFETCH(double, concentration);
    QFETCH(double, volume);
    QFETCH(int, position);
    QFETCH(QString, decimalMark);
    QFETCH(QStringList, shown);
    QFETCH(QString, spoken);
    BufferData::findSuitableBuffers(pH);
    const Recipe::Display recipe =
        Recipe::recipeDisplay(pH, concentration, volume, position, marksWith(decimalMark));
    // split() keeps empty parts, so blank lines count towards the 8. Checking the count first
    // makes sure that indexes 2, 3 and 4 are still the third to fifth lines.
    const QStringList lines = QString::fromStdString(recipe.text).split("\r\n");
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.mid(2, 3), shown);
    QCOMPARE(QString::fromStdString(Gui::spokenRecipeSteps(recipe.steps)), spoken);
}

// There is no application object here, so what these tests call must get by without widgets or an
// event loop.
QTEST_APPLESS_MAIN(TestSpokenText)
#include "tst_spoken_text.moc"
