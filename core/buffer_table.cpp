#include "core/buffer_table.h"

namespace BufferData {

std::array<BufferRecord, tableSlots> buffers{};
std::uint8_t bufferCount = 0;

bool addBuffer(std::string_view name, double pKa, double molarMass, std::string_view reagent) {
    if (bufferCount >= tableSlots - 1) {
        return false;
    }
    // The cast rounds to the nearest float; the search's 0.5 test sees exactly these values.
    const BufferRecord record{std::string(name), static_cast<float>(pKa),
                              static_cast<float>(molarMass), std::string(reagent)};
    // The count goes up before the store, so the first record lands in slot 1 and slot 0
    // stays empty.
    const auto next = static_cast<std::int16_t>(bufferCount + 1);
    bufferCount = static_cast<std::uint8_t>(next);
    buffers[bufferCount] = record;
    return true;
}

void loadBufferTable() {
    buffers.fill(BufferRecord{});
    bufferCount = 0;
    // Table order matters: equal distances are ranked by where the search collected them.
    addBuffer("Maleate", 2, 116.1, "free acid");
    addBuffer("Phosphate", 2.15, 98, "free acid");
    addBuffer("Chloroacetate", 2.88, 94.5, "free acid");
    addBuffer("Citrate", 1.13, 192.12, "free acid");
    addBuffer("Formate", 3.75, 46.03, "free acid");
    addBuffer("Benzoate", 4.2, 122.1, "free acid");
    addBuffer("Acetate", 4.76, 60.05, "free acid");
    addBuffer("Citrate", 4.76, 192.12, "free acid");
    addBuffer("Propionate", 4.86, 74.05, "free acid");
    addBuffer("Pyridine", 5.23, 79.1, "free acid");
    addBuffer("Piperazine", 5.55, 86.14, "free acid");
    addBuffer("MES", 6.21, 195.2, "free acid");
    addBuffer("Citrate", 6.4, 294.1, "C6H5O7Na3*2H20");
    addBuffer("Bis-tris", 6.46, 209.2, "free acid");
    addBuffer("ADA", 6.91, 190.2, "free acid");
    addBuffer("PIPES", 7.1, 302.4, "free acid");
    addBuffer("ACES", 6.99, 182.2, "free acid");
    addBuffer("BES", 7.26, 213.3, "free acid");
    addBuffer("MOPS", 7.31, 209.3, "free acid");
    addBuffer("Phosphate", 7.2, 120, "NaH2PO4");
    addBuffer("TES", 7.61, 229.25, "free acid");
    addBuffer("HEPES", 7.66, 238.3, "free acid");
    addBuffer("Tris", 8.06, 121.4, "free acid");
    addBuffer("Tricine", 8.26, 179.2, "free acid");
    addBuffer("Bicine", 8.46, 163.2, "free acid");
    addBuffer("TAPS", 8.51, 243.3, "free acid");
    addBuffer("Borate", 9.24, 61.83, "free acid");
    addBuffer("Ethanolamine", 9.5, 61.1, "free acid");
    addBuffer("CHES", 9.41, 207.3, "free acid");
    addBuffer("Glycine", 9.6, 75.07, "free acid");
    addBuffer("CAPS", 10.51, 221.3, "free acid");
    addBuffer("Methylamine", 10.62, 31.1, "free acid");
    addBuffer("Piperidine", 11.12, 85.15, "free acid");
    addBuffer("Phosphate", 12.33, 268.07, "Na2HPO4*7H2O");
}

} // namespace BufferData
