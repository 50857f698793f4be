#include "chart/thread_catalogue.h"

#include <algorithm>
#include <array>

namespace kestrova::chart {

namespace {

// ISO metric coarse series, first and second choice diameters (pitch in mm).
constexpr CatalogueThread kMetricCoarse[] = {
    {"M1", "0.25"},   {"M1.1", "0.25"}, {"M1.2", "0.25"}, {"M1.4", "0.3"},  {"M1.6", "0.35"},
    {"M1.8", "0.35"}, {"M2", "0.4"},    {"M2.2", "0.45"}, {"M2.5", "0.45"}, {"M3", "0.5"},
    {"M3.5", "0.6"},  {"M4", "0.7"},    {"M4.5", "0.75"}, {"M5", "0.8"},    {"M6", "1"},
    {"M7", "1"},      {"M8", "1.25"},   {"M10", "1.5"},   {"M12", "1.75"},  {"M14", "2"},
    {"M16", "2"},     {"M18", "2.5"},   {"M20", "2.5"},   {"M22", "2.5"},   {"M24", "3"},
    {"M27", "3"},     {"M30", "3.5"},   {"M33", "3.5"},   {"M36", "4"},     {"M39", "4"},
    {"M42", "4.5"},   {"M45", "4.5"},   {"M48", "5"},     {"M52", "5"},     {"M56", "5.5"},
    {"M60", "5.5"},   {"M64", "6"},
};

// ISO metric fine series, the selected sizes for screws, bolts and nuts.
constexpr CatalogueThread kMetricFine[] = {
    {"M8x1", "1"},      {"M10x1", "1"},     {"M10x1.25", "1.25"}, {"M12x1.25", "1.25"},
    {"M12x1.5", "1.5"}, {"M14x1.5", "1.5"}, {"M16x1.5", "1.5"},   {"M18x1.5", "1.5"},
    {"M20x1.5", "1.5"}, {"M22x1.5", "1.5"}, {"M24x2", "2"},       {"M27x2", "2"},
    {"M30x2", "2"},     {"M33x2", "2"},     {"M36x3", "3"},       {"M39x3", "3"},
    {"M42x3", "3"},     {"M45x3", "3"},     {"M48x3", "3"},       {"M52x4", "4"},
    {"M56x4", "4"},     {"M60x4", "4"},     {"M64x4", "4"},
};

// Unified coarse (threads per inch).
constexpr CatalogueThread kUnc[] = {
    {"#1 UNC", "64"},   {"#2 UNC", "56"},     {"#3 UNC", "48"},   {"#4 UNC", "40"},
    {"#5 UNC", "40"},   {"#6 UNC", "32"},     {"#8 UNC", "32"},   {"#10 UNC", "24"},
    {"#12 UNC", "24"},  {"1/4 UNC", "20"},    {"5/16 UNC", "18"}, {"3/8 UNC", "16"},
    {"7/16 UNC", "14"}, {"1/2 UNC", "13"},    {"9/16 UNC", "12"}, {"5/8 UNC", "11"},
    {"3/4 UNC", "10"},  {"7/8 UNC", "9"},     {"1 UNC", "8"},     {"1 1/8 UNC", "7"},
    {"1 1/4 UNC", "7"}, {"1 3/8 UNC", "6"},   {"1 1/2 UNC", "6"}, {"1 3/4 UNC", "5"},
    {"2 UNC", "4.5"},   {"2 1/4 UNC", "4.5"}, {"2 1/2 UNC", "4"}, {"2 3/4 UNC", "4"},
    {"3 UNC", "4"},     {"3 1/4 UNC", "4"},   {"3 1/2 UNC", "4"}, {"3 3/4 UNC", "4"},
    {"4 UNC", "4"},
};

// Unified fine.
constexpr CatalogueThread kUnf[] = {
    {"#0 UNF", "80"},    {"#1 UNF", "72"},    {"#2 UNF", "64"},    {"#3 UNF", "56"},
    {"#4 UNF", "48"},    {"#5 UNF", "44"},    {"#6 UNF", "40"},    {"#8 UNF", "36"},
    {"#10 UNF", "32"},   {"#12 UNF", "28"},   {"1/4 UNF", "28"},   {"5/16 UNF", "24"},
    {"3/8 UNF", "24"},   {"7/16 UNF", "20"},  {"1/2 UNF", "20"},   {"9/16 UNF", "18"},
    {"5/8 UNF", "18"},   {"3/4 UNF", "16"},   {"7/8 UNF", "14"},   {"1 UNF", "12"},
    {"1 1/8 UNF", "12"}, {"1 1/4 UNF", "12"}, {"1 3/8 UNF", "12"}, {"1 1/2 UNF", "12"},
};

// British Standard Whitworth.
constexpr CatalogueThread kBsw[] = {
    {"1/16 BSW", "60"},     {"3/32 BSW", "48"},  {"1/8 BSW", "40"},      {"5/32 BSW", "32"},
    {"3/16 BSW", "24"},     {"7/32 BSW", "24"},  {"1/4 BSW", "20"},      {"5/16 BSW", "18"},
    {"3/8 BSW", "16"},      {"7/16 BSW", "14"},  {"1/2 BSW", "12"},      {"9/16 BSW", "12"},
    {"5/8 BSW", "11"},      {"11/16 BSW", "11"}, {"3/4 BSW", "10"},      {"7/8 BSW", "9"},
    {"1 BSW", "8"},         {"1 1/8 BSW", "7"},  {"1 1/4 BSW", "7"},     {"1 1/2 BSW", "6"},
    {"1 3/4 BSW", "5"},     {"2 BSW", "4.5"},    {"2 1/4 BSW", "4"},     {"2 1/2 BSW", "4"},
    {"2 3/4 BSW", "3.5"},   {"3 BSW", "3.5"},    {"3 1/4 BSW", "3.25"},  {"3 1/2 BSW", "3.25"},
    {"3 3/4 BSW", "3"},     {"4 BSW", "3"},      {"4 1/2 BSW", "2.875"}, {"5 BSW", "2.75"},
    {"5 1/2 BSW", "2.625"}, {"6 BSW", "2.5"},
};

// British Standard Fine.
constexpr CatalogueThread kBsf[] = {
    {"3/16 BSF", "32"}, {"7/32 BSF", "28"}, {"1/4 BSF", "26"},    {"9/32 BSF", "26"},
    {"5/16 BSF", "22"}, {"3/8 BSF", "20"},  {"7/16 BSF", "18"},   {"1/2 BSF", "16"},
    {"9/16 BSF", "16"}, {"5/8 BSF", "14"},  {"11/16 BSF", "14"},  {"3/4 BSF", "12"},
    {"7/8 BSF", "11"},  {"1 BSF", "10"},    {"1 1/8 BSF", "9"},   {"1 1/4 BSF", "9"},
    {"1 3/8 BSF", "8"}, {"1 1/2 BSF", "8"}, {"1 5/8 BSF", "8"},   {"1 3/4 BSF", "7"},
    {"2 BSF", "7"},     {"2 1/4 BSF", "6"}, {"2 1/2 BSF", "6"},   {"2 3/4 BSF", "6"},
    {"3 BSF", "5"},     {"3 1/4 BSF", "5"}, {"3 1/2 BSF", "4.5"}, {"3 3/4 BSF", "4.5"},
    {"4 BSF", "4.5"},   {"4 1/4 BSF", "4"},
};

// British Standard Pipe, parallel (G).
constexpr CatalogueThread kBsp[] = {
    {"G1/16", "28"},  {"G1/8", "28"},   {"G1/4", "19"},   {"G3/8", "19"},   {"G1/2", "14"},
    {"G5/8", "14"},   {"G3/4", "14"},   {"G7/8", "14"},   {"G1", "11"},     {"G1 1/8", "11"},
    {"G1 1/4", "11"}, {"G1 1/2", "11"}, {"G1 3/4", "11"}, {"G2", "11"},     {"G2 1/4", "11"},
    {"G2 1/2", "11"}, {"G2 3/4", "11"}, {"G3", "11"},     {"G3 1/2", "11"}, {"G4", "11"},
    {"G4 1/2", "11"}, {"G5", "11"},     {"G5 1/2", "11"}, {"G6", "11"},
};

// British Association (pitch in mm).
constexpr CatalogueThread kBa[] = {
    {"0 BA", "1"},     {"1 BA", "0.9"},   {"2 BA", "0.81"},  {"3 BA", "0.73"},  {"4 BA", "0.66"},
    {"5 BA", "0.59"},  {"6 BA", "0.53"},  {"7 BA", "0.48"},  {"8 BA", "0.43"},  {"9 BA", "0.39"},
    {"10 BA", "0.35"}, {"11 BA", "0.31"}, {"12 BA", "0.28"}, {"13 BA", "0.25"}, {"14 BA", "0.23"},
    {"15 BA", "0.21"}, {"16 BA", "0.19"},
};

// Model Engineer constant-pitch series.
constexpr CatalogueThread kMe[] = {
    {"ME 32", "32"},
    {"ME 40", "40"},
};

constexpr std::array kSets = {
    ThreadSet{"metric-coarse", PitchUnit::kMillimetre, kMetricCoarse},
    ThreadSet{"metric-fine", PitchUnit::kMillimetre, kMetricFine},
    ThreadSet{"unc", PitchUnit::kThreadsPerInch, kUnc},
    ThreadSet{"unf", PitchUnit::kThreadsPerInch, kUnf},
    ThreadSet{"bsw", PitchUnit::kThreadsPerInch, kBsw},
    ThreadSet{"bsf", PitchUnit::kThreadsPerInch, kBsf},
    ThreadSet{"bsp", PitchUnit::kThreadsPerInch, kBsp},
    ThreadSet{"ba", PitchUnit::kMillimetre, kBa},
    ThreadSet{"me", PitchUnit::kThreadsPerInch, kMe},
};

}  // namespace

std::span<const ThreadSet> BuiltInThreadSets() {
  return kSets;
}

const ThreadSet* FindThreadSet(std::string_view name) {
  const auto found = std::find_if(kSets.begin(), kSets.end(),
                                  [name](const ThreadSet& set) { return set.name == name; });
  return found == kSets.end() ? nullptr : &*found;
}

}  // namespace kestrova::chart
