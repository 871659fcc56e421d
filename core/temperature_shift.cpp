#include "core/temperature_shift.h"

#include <cmath>
#include <numbers>

namespace BufferData {

namespace {

double kelvin(double celsius) {
    return celsius + 273.15;
}

} // namespace

std::optional<double> pKShift(const IonizationRow& row, double celsius) {
    if (!row.enthalpy) {
        return std::nullopt;
    }
    // θ is worked out as T is, so that at 25 °C both are the same double and every term is 0.
    const double theta = kelvin(referenceCelsius);
    const double t = kelvin(celsius);
    const double rLn10 = gasConstant * std::numbers::ln10;
    const double enthalpy = *row.enthalpy * 1000.0; // J/mol
    const double heatCapacity = row.heatCapacity.value_or(0.0);
    return enthalpy / rLn10 * (1.0 / t - 1.0 / theta) -
           heatCapacity / rLn10 * (theta / t - 1.0 + std::log(t / theta));
}

std::optional<float> pKaAt(const BufferRecord& record, double celsius) {
    const IonizationRow* row = ionizationOf(record);
    if (row == nullptr) {
        return std::nullopt;
    }
    const std::optional<double> shift = pKShift(*row, celsius);
    if (!shift) {
        return std::nullopt;
    }
    return static_cast<float>(static_cast<double>(record.pKa) + *shift);
}

float rankingPKa(const BufferRecord& record, double celsius) {
    return pKaAt(record, celsius).value_or(record.pKa);
}

} // namespace BufferData
