#include "app/answer/answer_numbers.h"

#include "entry/format_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace App {

namespace {

// The marks of the answers for programs; no grouping is ever written.
const NumberText::NumberFormat plainMarks{".", ""};

template <typename Number> std::string shortest(Number number) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, number);
    return std::string(text, written.ptr);
}

double valueOf(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::string shortestText(float number) {
    return shortest(number);
}

std::string shortestText(double number) {
    return shortest(number);
}

double shortestValue(float number) {
    return valueOf(shortestText(number));
}

std::string massText(const Recipe::Figures& figures) {
    return NumberText::formatText(static_cast<double>(figures.mass), "0.0000", plainMarks);
}

double shownMass(const Recipe::Figures& figures) {
    return valueOf(massText(figures));
}

double shownDistance(double pH, float pKa) {
    // In hundredths, whole numbers, so the difference is exact; then one division, which gives
    // the double nearest the decimal ("0.09").
    const double shownPKa =
        valueOf(NumberText::formatText(static_cast<double>(pKa), "0.00", plainMarks));
    const long long hundredths = std::llround(pH * 100.0) - std::llround(shownPKa * 100.0);
    return static_cast<double>(std::llabs(hundredths)) / 100.0;
}

std::string waterText(const Recipe::Figures& figures) {
    return NumberText::formatText(figures.water, "0", plainMarks);
}

double shownWater(const Recipe::Figures& figures) {
    return valueOf(waterText(figures));
}

} // namespace App
