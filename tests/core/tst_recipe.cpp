/*
 * Checks that a buffer found by the pH search becomes the right recipe, both as figures and as
 * text. A test first calls findSuitableBuffers, which leaves its results in the global
 * suitableIndex, and then passes a zero-based position in that result list: position p stands for
 * suitableIndex[p + 1], which holds a slot number of buffers. The table is loaded once, in
 * initTestCase, and no test here changes it. Search results do carry over from one test to the
 * next, so a test that depends on them has to search first.
 */
#include "core/buffer_search.h"
#include "core/recipe.h"
#include "entry/number_format.h"
#include "tests/support/c_locale.h"

#include <QtTest>
#include <limits>

using namespace BufferData;
using NumberText::NumberFormat;

namespace {

// The first mark is the decimal one, as "0,4978" in the comma test shows; commaMarks has the two
// swapped.
const NumberFormat dotMarks{".", ","};
const NumberFormat commaMarks{",", "."};
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

QString displayText(const Recipe::Display& display) {
    return QString::fromStdString(display.text);
}

// The recipe breaks its lines with CR LF. split keeps empty parts, so the two blank lines count
// and a full recipe gives 8 entries.
QStringList splitLines(const Recipe::Display& display) {
    return displayText(display).split("\r\n");
}

} // namespace

class TestRecipe : public QObject {
    Q_OBJECT

private slots:
    // The runs in other locales (tests/CMakeLists.txt) check that its locale took effect.
    void initTestCase() {
        // An empty text means the locale is the expected one. It is kept in a variable because
        // c_str() points into it.
        const std::string mismatch = TestSupport::takeLocaleOfTheRun();
        QVERIFY2(mismatch.empty(), mismatch.c_str());
        loadBufferTable();
    }

    void workedExampleMesAtPH65();
    void neutralState_data();
    void neutralState();
    void stalePositionAboveTheResultsIsNeutral();
    void resultSlotOutsideTheTableIsNeutral();
    void recipeLines_data();
    void recipeLines();
    void sameNameFollowsTheSlot();
    void commaDecimalMarkOnlyInMassAndWater();
    void massIsRoundedToFloatOnceAtTheEnd();
    void titrantPhrase_data();
    void titrantPhrase();
};

void TestRecipe::workedExampleMesAtPH65() {
    // pH 6.5 gives five results, nearest pKa first: Citrate 13, 0.1 away, is at position 1 and
    // MES, 0.29 away, at position 2. The mass below is 195.2 * 50 * 100 / 1,000,000 = 0.976 g,
    // written with four decimals.
    findSuitableBuffers(6.5);
    const auto display = Recipe::recipeDisplay(6.5, 50.0, 100.0, 2, dotMarks);

    QCOMPARE(QString::fromStdString(display.caption), QString("Recipe for MES buffer:"));
    const QString expected = QString("To obtain 100 ml of 50 mM MES buffer (pKa 6.21)\r\n"
                                     "\r\n"
                                     "Dissolve 0.9760 g free acid in about 80 ml of pure water\r\n"
                                     "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C\r\n"
                                     "Make up volume to 100 ml\r\n"
                                     "\r\n"
                                     "ATTENTION\r\n"
                                     "Be aware that the pH will change with temparature , "
                                     "buffer additives,...");
    QCOMPARE(displayText(display), expected);
    // The degree sign is one UTF-8 encoded character, not a Latin-1 byte.
    QVERIFY(display.text.find("25\xC2\xB0"
                              "C") != std::string::npos);

    // The same input as figures. The optional has to be checked before it is read, since reading
    // an empty one is undefined.
    const auto figures = Recipe::workOut(6.5, 50.0, 100.0, 2);
    QVERIFY(figures.has_value());
    // Compares addresses: the figures point at the table's own record, not at a copy of it.
    QCOMPARE(figures->record, &buffers[12]);
    QCOMPARE(figures->water, 80.0);
}

void TestRecipe::neutralState_data() {
    // The pH searched with is kept apart from the pH passed on, so a row can have valid results in
    // place and still an empty or invalid pH field.
    QTest::addColumn<double>("searchPH");
    QTest::addColumn<double>("pH");
    QTest::addColumn<double>("concentration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("position");

    // An empty field arrives as 0. Position 2 is valid for this search, so the zero alone has to
    // make the recipe neutral; the next two rows do the same for the other fields.
    QTest::newRow("empty pH field") << 6.5 << 0.0 << 50.0 << 100.0 << 2;
    QTest::newRow("empty concentration field") << 6.5 << 6.5 << 0.0 << 100.0 << 2;
    QTest::newRow("empty volume field") << 6.5 << 6.5 << 50.0 << 0.0 << 2;
    QTest::newRow("no selected entry") << 6.5 << 6.5 << 50.0 << 100.0 << -1;
    QTest::newRow("pH 11.7: no results, no selection") << 11.7 << 11.7 << 50.0 << 100.0 << -1;
    // Position 0 is the lowest valid position, so here the empty result list has to be what
    // rejects it.
    QTest::newRow("pH 11.7: stale position 0 after an empty search")
        << 11.7 << 11.7 << 50.0 << 100.0 << 0;
    // Five results take positions 0 to 4, which makes 5 the first one outside.
    QTest::newRow("position just past the five results") << 6.5 << 6.5 << 50.0 << 100.0 << 5;
    // Has to be rejected before it is used as an index, as it would read past the arrays.
    QTest::newRow("position far past the arrays") << 6.5 << 6.5 << 50.0 << 100.0 << 1000;
    // NaN compares false with every number, so a test such as value <= 0 lets it through; it needs
    // a check of its own.
    QTest::newRow("NaN pH") << 6.5 << notANumber << 50.0 << 100.0 << 2;
    // Infinity is greater than 0 and would pass a plain sign check too.
    QTest::newRow("infinite concentration") << 6.5 << 6.5 << infinity << 100.0 << 2;
    QTest::newRow("NaN volume") << 6.5 << 6.5 << 50.0 << notANumber << 2;
    QTest::newRow("minus infinite volume") << 6.5 << 6.5 << 50.0 << -infinity << 2;
}

void TestRecipe::neutralState() {
    QFETCH(double, searchPH);
    QFETCH(double, pH);
    QFETCH(double, concentration);
    QFETCH(double, volume);
    QFETCH(int, position);

    findSuitableBuffers(searchPH);
    // Both ways in must agree: no figures from workOut, and the bare caption with an empty text
    // from recipeDisplay.
    QVERIFY(!Recipe::workOut(pH, concentration, volume, position).has_value());
    const auto display = Recipe::recipeDisplay(pH, concentration, volume, position, dotMarks);
    QCOMPARE(QString::fromStdString(display.caption), QString("Recipe"));
    QCOMPARE(displayText(display), QString());
}

void TestRecipe::stalePositionAboveTheResultsIsNeutral() {
    findSuitableBuffers(7.0); // six results; Phosphate 20 at position 3
    QVERIFY(Recipe::workOut(7.0, 50.0, 100.0, 3).has_value());

    // A search with fewer results leaves the old slot numbers above them in place. The position
    // must therefore be checked against the number of results, not just against what suitableIndex
    // holds there.
    findSuitableBuffers(1.0); // one result; slot 4 still holds Phosphate 20
    QCOMPARE(int(suitableIndex[4]), 20);
    QVERIFY(!Recipe::workOut(1.0, 50.0, 100.0, 3).has_value());
    // The one result is Citrate in slot 4, whose pKa of 1.13 is 0.13 away.
    QCOMPARE(Recipe::workOut(1.0, 50.0, 100.0, 0)->record, &buffers[4]);
}

void TestRecipe::resultSlotOutsideTheTableIsNeutral() {
    findSuitableBuffers(1.0);
    // Overwrites the search result by hand, which a real search does not do, to reach the check on
    // the slot number itself.
    suitableIndex[1] = 0; // the empty record in slot 0
    QVERIFY(!Recipe::workOut(1.0, 50.0, 100.0, 0).has_value());
    // 35 is still inside the array but above the 34 loaded records, so the check has to go by the
    // count and not by the array size.
    suitableIndex[1] = 35; // beyond the loaded records
    QVERIFY(!Recipe::workOut(1.0, 50.0, 100.0, 0).has_value());
    // Puts a real result back, so the altered slot number does not reach a later test.
    findSuitableBuffers(1.0);
}

void TestRecipe::recipeLines_data() {
    QTest::addColumn<double>("pH"); // searched with, and the field's value
    QTest::addColumn<double>("concentration");
    QTest::addColumn<double>("volume");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("line"); // 1-based
    QTest::addColumn<QString>("expected");

    // 20 mM is the last concentration that takes the weaker titrant; the next row lies just above
    // the limit.
    QTest::newRow("20 mM takes 0.1 M NaOH")
        << 6.5 << 20.0 << 100.0 << 2 << 4 << "Titrate with 0.1 M NaOH to pH 6.5 at 25\u00B0C";
    QTest::newRow("20.01 mM takes 1 M NaOH")
        << 6.5 << 20.01 << 100.0 << 2 << 4 << "Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C";
    // Acetate in slot 7 and Citrate in slot 8 both have pKa 4.76. These rows depend on Citrate
    // coming first, at position 0.
    QTest::newRow("pH 4.8 Citrate 8: heading")
        << 4.8 << 20.0 << 250.0 << 0 << 1 << "To obtain 250 ml of 20 mM Citrate buffer (pKa 4.76)";
    // 192.12 * 20 * 250 / 1,000,000 = 0.9606 g, and 80 % of 250 ml is 200 ml.
    QTest::newRow("pH 4.8 Citrate 8: dissolve")
        << 4.8 << 20.0 << 250.0 << 0 << 3
        << "Dissolve 0.9606 g free acid in about 200 ml of pure water";
    QTest::newRow("pH 4.8 Citrate 8: titrant")
        << 4.8 << 20.0 << 250.0 << 0 << 4 << "Titrate with 0.1 M NaOH to pH 4.8 at 25\u00B0C";
    QTest::newRow("pH 4.8 Citrate 8: make up")
        << 4.8 << 20.0 << 250.0 << 0 << 5 << "Make up volume to 250 ml";
    // The recipe gets the number, not the typed text, so trailing zeros are gone.
    QTest::newRow("pH text 7.0 is written as 7")
        << 7.0 << 50.0 << 100.0 << 0 << 4 << "Titrate with 1 M NaOH to pH 7 at 25\u00B0C";
    QTest::newRow("concentration text 25.50 is written as 25.5")
        << 6.5 << 25.5 << 100.0 << 2 << 1 << "To obtain 100 ml of 25.5 mM MES buffer (pKa 6.21)";
    QTest::newRow("volume 10: water 8")
        << 6.5 << 50.0 << 10.0 << 2 << 3
        << "Dissolve 0.0976 g free acid in about 8 ml of pure water";
    // 80 % of 11 ml is 8.8 ml, shown without decimals as 9. The mass is 195.2 * 50 * 11 /
    // 1,000,000 = 0.10736 g, shown as 0.1074.
    QTest::newRow("volume 11: water 8.8 shown as 9")
        << 6.5 << 50.0 << 11.0 << 2 << 3
        << "Dissolve 0.1074 g free acid in about 9 ml of pure water";
    QTest::newRow("volume 13: water 10.4 shown as 10")
        << 6.5 << 50.0 << 13.0 << 2 << 3
        << "Dissolve 0.1269 g free acid in about 10 ml of pure water";
    QTest::newRow("volume 500: water 400")
        << 6.5 << 50.0 << 500.0 << 2 << 3
        << "Dissolve 4.8800 g free acid in about 400 ml of pure water";
    // 116.1 * 1 * 10 / 1,000,000 = 0.001161 g: small masses keep four decimals and do not change
    // to another notation.
    QTest::newRow("Maleate 1 at 1 mM in 10 ml: 0.001161 g shown as 0.0012")
        << 2.0 << 1.0 << 10.0 << 0 << 3
        << "Dissolve 0.0012 g free acid in about 8 ml of pure water";
    QTest::newRow("Citrate 13 at 250 mM in 500 ml: salt reagent")
        << 6.5 << 250.0 << 500.0 << 1 << 3
        << "Dissolve 36.7625 g C6H5O7Na3*2H20 in about 400 ml of pure water";
    // 120 * 25.5 * 11 / 1,000,000 = 0.03366 g, shown as 0.0337.
    QTest::newRow("Phosphate 20, integer molar mass 120, 25.5 mM in 11 ml")
        << 7.0 << 25.5 << 11.0 << 3 << 3 << "Dissolve 0.0337 g NaH2PO4 in about 9 ml of pure water";
    QTest::newRow("Phosphate 20: heading")
        << 7.0 << 25.5 << 11.0 << 3 << 1 << "To obtain 11 ml of 25.5 mM Phosphate buffer (pKa 7.2)";
}

void TestRecipe::recipeLines() {
    QFETCH(double, pH);
    QFETCH(double, concentration);
    QFETCH(double, volume);
    QFETCH(int, position);
    QFETCH(int, line);
    QFETCH(QString, expected);

    findSuitableBuffers(pH);
    const QStringList lines =
        splitLines(Recipe::recipeDisplay(pH, concentration, volume, position, dotMarks));
    // Checked before the indexing below, which would be out of range in a neutral, empty recipe.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[line - 1], expected);
}

void TestRecipe::sameNameFollowsTheSlot() {
    findSuitableBuffers(4.8);
    const auto acidic = Recipe::recipeDisplay(4.8, 20.0, 250.0, 0, dotMarks);
    findSuitableBuffers(6.5);
    const auto salt = Recipe::recipeDisplay(6.5, 20.0, 250.0, 1, dotMarks);

    QCOMPARE(QString::fromStdString(acidic.caption), QString("Recipe for Citrate buffer:"));
    QCOMPARE(QString::fromStdString(salt.caption), QString("Recipe for Citrate buffer:"));
    QCOMPARE(splitLines(acidic)[0], QString("To obtain 250 ml of 20 mM Citrate buffer (pKa 4.76)"));
    QCOMPARE(splitLines(salt)[0], QString("To obtain 250 ml of 20 mM Citrate buffer (pKa 6.4)"));
    QCOMPARE(splitLines(salt)[2],
             QString("Dissolve 1.4705 g C6H5O7Na3*2H20 in about 200 ml of pure water"));
}

void TestRecipe::commaDecimalMarkOnlyInMassAndWater() {
    findSuitableBuffers(6.5);
    // 25.5 mM puts a fraction into the heading as well: it keeps its dot, as do pKa and pH, while
    // the mass, 0.49776 g, is written 0,4978.
    const QStringList lines = splitLines(Recipe::recipeDisplay(6.5, 25.5, 100.0, 2, commaMarks));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QString("To obtain 100 ml of 25.5 mM MES buffer (pKa 6.21)"));
    QCOMPARE(lines[2], QString("Dissolve 0,4978 g free acid in about 80 ml of pure water"));
    QCOMPARE(lines[3], QString("Titrate with 1 M NaOH to pH 6.5 at 25\u00B0C"));

    const QStringList worked = splitLines(Recipe::recipeDisplay(6.5, 50.0, 100.0, 2, commaMarks));
    QCOMPARE(worked[2], QString("Dissolve 0,9760 g free acid in about 80 ml of pure water"));
}

void TestRecipe::massIsRoundedToFloatOnceAtTheEnd() {
    // In double the product lies just below 0.976 and rounds to the float nearest 0.976;
    // the same steps in float arithmetic end one float lower, at 0.97599995.
    const float mes = Recipe::massToWeigh(195.2f, 50.0, 100.0);
    QVERIFY(mes == 0.976f);
    // The float nearest 0.976 lies just above it, so this also rules out the neighbour 0.97599995.
    QVERIFY(double(mes) > 0.976);

    // workOut must give the same float as the direct call, with MES taken from the search result.
    findSuitableBuffers(6.5);
    QVERIFY(Recipe::workOut(6.5, 50.0, 100.0, 2)->mass == 0.976f);
}

void TestRecipe::titrantPhrase_data() {
    QTest::addColumn<double>("concentration");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1 mM") << 1.0 << "Titrate with 0.1 M ";
    QTest::newRow("19.99 mM") << 19.99 << "Titrate with 0.1 M ";
    // The limit itself belongs to the weaker titrant, so the comparison has to include 20.
    QTest::newRow("exactly 20 mM") << 20.0 << "Titrate with 0.1 M ";
    QTest::newRow("20.01 mM") << 20.01 << "Titrate with 1 M ";
    QTest::newRow("250 mM") << 250.0 << "Titrate with 1 M ";
}

void TestRecipe::titrantPhrase() {
    QFETCH(double, concentration);
    QFETCH(QString, expected);
    // The phrase ends in a space because it is just the start of the line; the full recipe goes on
    // with "NaOH to pH ...".
    QCOMPARE(QString::fromStdString(Recipe::titrantPhrase(concentration)), expected);
}

QTEST_GUILESS_MAIN(TestRecipe)
#include "tst_recipe.moc"
