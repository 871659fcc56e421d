#include "core/recipe.h"

#include "entry/format_text.h"
#include "entry/number_text.h"

#include <cmath>

namespace Recipe {

float massToWeigh(float molarMass, double concentration, double volume) {
    // ml * mM / 1e6 is mol, times g/mol is g. Everything stays double until the one rounding to
    // float at the end: 195.2 g/mol at 50 mM in 100 ml comes out just above 0.976.
    return static_cast<float>((static_cast<double>(molarMass) * concentration) *
                              (volume / 1000000.0));
}

double waterToDissolveIn(double volume) {
    return volume - volume * 0.2;
}

double titrantMolarity(double concentration) {
    return concentration > 20.0 ? 1.0 : 0.1;
}

std::string titrantPhrase(double concentration) {
    return "Titrate with" + NumberText::numberText(titrantMolarity(concentration)) + " M ";
}

std::optional<Figures> workOut(double pH, double concentration, double volume, int position) {
    using namespace BufferData;
    if (!std::isfinite(pH) || !std::isfinite(concentration) || !std::isfinite(volume)) {
        return std::nullopt;
    }
    if (pH == 0.0 || concentration == 0.0 || volume == 0.0) {
        return std::nullopt;
    }
    // A stale position (the list not yet rebuilt after a search) must not reach slot 0 or the
    // leftovers above the current results.
    if (position < 0 || position + 1 > suitableCount) {
        return std::nullopt;
    }
    const int slot = suitableIndex[position + 1];
    if (slot < 1 || slot > bufferCount) {
        return std::nullopt;
    }
    const BufferRecord& record = buffers[slot];
    return Figures{&record,
                   pH,
                   concentration,
                   volume,
                   massToWeigh(record.molarMass, concentration, volume),
                   waterToDissolveIn(volume)};
}

std::vector<std::string> workingSteps(const Figures& figures,
                                      const NumberText::NumberFormat& marks) {
    using NumberText::formatText;
    using NumberText::numberText;
    const BufferData::BufferRecord& record = *figures.record;
    return {"Dissolve " + formatText(figures.mass, "0.0000", marks) + " g " + record.reagent + " " +
                "in about " + formatText(figures.water, "0", marks) + " ml of pure water",
            titrantPhrase(figures.concentration) + "NaOH " + "to pH" + numberText(figures.pH) +
                " at 25\u00B0C",
            "Make up volume to" + numberText(figures.volume) + " ml"};
}

Display recipeDisplay(double pH, double concentration, double volume, int position,
                      const NumberText::NumberFormat& marks) {
    using NumberText::numberText;
    const auto figures = workOut(pH, concentration, volume, position);
    if (!figures) {
        return {"Recipe", "", {}};
    }
    const BufferData::BufferRecord& record = *figures->record;
    const std::string lineBreak = "\r\n";

    std::string text;
    text += "To obtain" + numberText(figures->volume) + " ml of" +
            numberText(figures->concentration) + " mM " + record.name + " buffer (pKa" +
            numberText(record.pKa) + ")" + lineBreak + lineBreak;
    std::vector<std::string> steps = workingSteps(*figures, marks);
    for (const std::string& step : steps) {
        text += step + lineBreak;
    }
    text += lineBreak;
    text += "ATTENTION" + lineBreak;
    text += "Be aware that the pH will change with temparature , buffer additives,...";

    return {"Recipe for " + record.name + " buffer:", text, std::move(steps)};
}

} // namespace Recipe
