#include "core/ionization_data.h"

namespace BufferData {

namespace {

// Where each number stands: the buffer's table in Section 7 of Goldberg, Kishore and Lennen
// (2002) and the reaction's number there (the same values are summed up in Section 8). Each
// value was read from transcriptions of Section 8 and of the buffers' tables, as the README
// says; "≈" marks a value the compilation itself prints as approximate.
constexpr const char* absent =
    "not among the 64 buffers of Goldberg, Kishore and Lennen (2002): no data";

constexpr std::array<IonizationRow, ionizationRowCount> rows{{
    {"Maleate", 2, "first of two: H2L = H+ + HL- (pK 1.92)", 1.1, -21,
     "Goldberg, Kishore and Lennen (2002), Table 7.42, reaction (1); ΔrCp° ≈"},
    {"Phosphate", 2.15, "first of three: H3PO4 = H+ + H2PO4- (pK 2.148)", -8.0, -141,
     "Goldberg, Kishore and Lennen (2002), Table 7.51, reaction (1)"},
    {"Chloroacetate", 2.88, "the carboxyl group", std::nullopt, std::nullopt, absent},
    // The table's 1.13 stands first of the three citrate records; the compilation's first step
    // has pK 3.128. The shift below moves the table's own value, which stays the reference.
    {"Citrate", 1.13, "first of three: H3L = H+ + H2L- (pK 3.128)", 4.07, -131,
     "Goldberg, Kishore and Lennen (2002), Table 7.22, reaction (1)"},
    {"Formate", 3.75, "the carboxyl group", std::nullopt, std::nullopt, absent},
    {"Benzoate", 4.2, "the carboxyl group", std::nullopt, std::nullopt, absent},
    {"Acetate", 4.76, "CH3COOH = H+ + CH3COO- (pK 4.756)", -0.41, -142,
     "Goldberg, Kishore and Lennen (2002), Table 7.2"},
    {"Citrate", 4.76, "second of three: H2L- = H+ + HL2- (pK 4.761)", 2.23, -178,
     "Goldberg, Kishore and Lennen (2002), Table 7.22, reaction (2)"},
    {"Propionate", 4.86, "the carboxyl group", std::nullopt, std::nullopt, absent},
    {"Pyridine", 5.23, "the pyridinium ion", std::nullopt, std::nullopt, absent},
    {"Piperazine", 5.55, "first of two: H2L2+ = H+ + HL+ (pK 5.333)", 31.11, 86,
     "Goldberg, Kishore and Lennen (2002), Table 7.53, reaction (1)"},
    {"MES", 6.21, "HL± = H+ + L- (pK 6.270)", 14.8, 5,
     "Goldberg, Kishore and Lennen (2002), Table 7.44"},
    {"Citrate", 6.4, "third of three: HL2- = H+ + L3- (pK 6.396)", -3.38, -254,
     "Goldberg, Kishore and Lennen (2002), Table 7.22, reaction (3)"},
    {"Bis-tris", 6.46, "HL+ = H+ + L (pK 6.484)", 28.4, 27,
     "Goldberg, Kishore and Lennen (2002), Table 7.13"},
    {"ADA", 6.91, "third of three: HL- = H+ + L2- (pK 6.844)", 12.23, -144,
     "Goldberg, Kishore and Lennen (2002), Table 7.3, reaction (3)"},
    {"PIPES", 7.1, "HL± = H+ + L- (pK 7.141)", 11.2, 22,
     "Goldberg, Kishore and Lennen (2002), Table 7.54"},
    {"ACES", 6.99, "HL± = H+ + L- (pK 6.847)", 30.43, -49,
     "Goldberg, Kishore and Lennen (2002), Table 7.1"},
    {"BES", 7.26, "HL± = H+ + L- (pK 7.187)", 24.25, -2,
     "Goldberg, Kishore and Lennen (2002), Table 7.11"},
    {"MOPS", 7.31, "HL± = H+ + L- (pK 7.184)", 21.1, 25,
     "Goldberg, Kishore and Lennen (2002), Table 7.48"},
    {"Phosphate", 7.2, "second of three: H2PO4- = H+ + HPO4(2-) (pK 7.198)", 3.6, -230,
     "Goldberg, Kishore and Lennen (2002), Table 7.51, reaction (2)"},
    {"TES", 7.61, "HL± = H+ + L- (pK 7.550)", 32.13, 0,
     "Goldberg, Kishore and Lennen (2002), Table 7.64"},
    {"HEPES", 7.66, "second of two: HL± = H+ + L- (pK 7.564)", 20.4, 47,
     "Goldberg, Kishore and Lennen (2002), Table 7.36, reaction (2)"},
    {"Tris", 8.06, "TrisH+ = H+ + Tris (pK 8.072)", 47.45, -59,
     "Goldberg, Kishore and Lennen (2002), Table 7.68"},
    {"Tricine", 8.26, "second of two: HL± = H+ + L- (pK 8.135)", 31.37, -53,
     "Goldberg, Kishore and Lennen (2002), Table 7.65, reaction (2)"},
    {"Bicine", 8.46, "second of two: HL± = H+ + L- (pK 8.334)", 26.34, 0,
     "Goldberg, Kishore and Lennen (2002), Table 7.12, reaction (2)"},
    {"TAPS", 8.51, "HL± = H+ + L- (pK 8.44)", 40.4, 15,
     "Goldberg, Kishore and Lennen (2002), Table 7.61"},
    {"Borate", 9.24, "B(OH)3 + H2O = H+ + B(OH)4- (pK 9.237)", 13.8, -240,
     "Goldberg, Kishore and Lennen (2002), Table 7.15; ΔrCp° ≈"},
    {"Ethanolamine", 9.5, "HL+ = H+ + L (pK 9.498)", 50.52, 26,
     "Goldberg, Kishore and Lennen (2002), Table 7.28"},
    {"CHES", 9.41, "HL± = H+ + L- (pK 9.394)", 39.55, 9,
     "Goldberg, Kishore and Lennen (2002), Table 7.21"},
    {"Glycine", 9.6, "second of two: HL± = H+ + L- (pK 9.780)", 44.2, -57,
     "Goldberg, Kishore and Lennen (2002), Table 7.31, reaction (2)"},
    {"CAPS", 10.51, "HL± = H+ + L- (pK 10.499)", 48.1, 57,
     "Goldberg, Kishore and Lennen (2002), Table 7.18"},
    {"Methylamine", 10.62, "CH3NH3+ = H+ + CH3NH2 (pK 10.645)", 55.34, 33,
     "Goldberg, Kishore and Lennen (2002), Table 7.45"},
    {"Piperidine", 11.12, "the piperidinium ion", std::nullopt, std::nullopt, absent},
    {"Phosphate", 12.33, "third of three: HPO4(2-) = H+ + PO4(3-) (pK 12.35)", 16.0, -242,
     "Goldberg, Kishore and Lennen (2002), Table 7.51, reaction (3)"},
}};

} // namespace

const std::array<IonizationRow, ionizationRowCount>& ionizationTable() {
    return rows;
}

const IonizationRow* ionizationOf(const BufferRecord& record) {
    for (const IonizationRow& row : rows) {
        // The record holds its pKa as the nearest float, so the row's is compared as one.
        if (row.name == record.name && static_cast<float>(row.tablePKa) == record.pKa) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace BufferData
