#include "chart/thread_catalogue.h"

#include <algorithm>
#include <array>

namespace kestrova::chart {

namespace {

// An inch size written as a mixed fraction: Inch(1, 3, 8) is 1 3/8 in.
constexpr double Inch(int whole, int numerator = 0, int denominator = 1) {
  return whole + static_cast<double>(numerator) / denominator;
}

// The Unified numbered sizes #0 to #12.
constexpr double Numbered(int number) {
  return 0.060 + 0.013 * number;
}

// A diameter the standard tabulates in mm, for a set measured in threads per inch.
constexpr double FromMillimetres(double mm) {
  return mm / 25.4;
}

// ISO 261 coarse series, first and second choice diameters (pitch in mm).
constexpr CatalogueThread kMetricCoarse[] = {
    {"M1", "0.25", 1},     {"M1.1", "0.25", 1.1}, {"M1.2", "0.25", 1.2}, {"M1.4", "0.3", 1.4},
    {"M1.6", "0.35", 1.6}, {"M1.8", "0.35", 1.8}, {"M2", "0.4", 2},      {"M2.2", "0.45", 2.2},
    {"M2.5", "0.45", 2.5}, {"M3", "0.5", 3},      {"M3.5", "0.6", 3.5},  {"M4", "0.7", 4},
    {"M4.5", "0.75", 4.5}, {"M5", "0.8", 5},      {"M6", "1", 6},        {"M7", "1", 7},
    {"M8", "1.25", 8},     {"M10", "1.5", 10},    {"M12", "1.75", 12},   {"M14", "2", 14},
    {"M16", "2", 16},      {"M18", "2.5", 18},    {"M20", "2.5", 20},    {"M22", "2.5", 22},
    {"M24", "3", 24},      {"M27", "3", 27},      {"M30", "3.5", 30},    {"M33", "3.5", 33},
    {"M36", "4", 36},      {"M39", "4", 39},      {"M42", "4.5", 42},    {"M45", "4.5", 45},
    {"M48", "5", 48},      {"M52", "5", 52},      {"M56", "5.5", 56},    {"M60", "5.5", 60},
    {"M64", "6", 64},      {"M68", "6", 68},
};

// ISO 261 fine series, the sizes ISO 262 selects for screws, bolts and nuts.
constexpr CatalogueThread kMetricFine[] = {
    {"M8x1", "1", 8},         {"M10x1", "1", 10},     {"M10x1.25", "1.25", 10},
    {"M12x1.25", "1.25", 12}, {"M12x1.5", "1.5", 12}, {"M14x1.5", "1.5", 14},
    {"M16x1.5", "1.5", 16},   {"M18x1.5", "1.5", 18}, {"M20x1.5", "1.5", 20},
    {"M22x1.5", "1.5", 22},   {"M24x2", "2", 24},     {"M27x2", "2", 27},
    {"M30x2", "2", 30},       {"M33x2", "2", 33},     {"M36x3", "3", 36},
    {"M39x3", "3", 39},       {"M42x3", "3", 42},     {"M45x3", "3", 45},
    {"M48x3", "3", 48},       {"M52x4", "4", 52},     {"M56x4", "4", 56},
    {"M60x4", "4", 60},       {"M64x4", "4", 64},
};

// ISO 261:1998, table 1: the fine pitches of the coarse sizes above that ISO 262 leaves out
// of its selection (so of the metric-fine set). With that set they make every fine pitch the
// general plan lists for these sizes; "(3)" of M30 and M33, to be avoided, and M14x1.25, for
// spark plugs, are listed too.
constexpr CatalogueThread kMetricFineOther[] = {
    {"M1x0.2", "0.2", 1},     {"M1.1x0.2", "0.2", 1.1},   {"M1.2x0.2", "0.2", 1.2},
    {"M1.4x0.2", "0.2", 1.4}, {"M1.6x0.2", "0.2", 1.6},   {"M1.8x0.2", "0.2", 1.8},
    {"M2x0.25", "0.25", 2},   {"M2.2x0.25", "0.25", 2.2}, {"M2.5x0.35", "0.35", 2.5},
    {"M3x0.35", "0.35", 3},   {"M3.5x0.35", "0.35", 3.5}, {"M4x0.5", "0.5", 4},
    {"M4.5x0.5", "0.5", 4.5}, {"M5x0.5", "0.5", 5},       {"M6x0.75", "0.75", 6},
    {"M7x0.75", "0.75", 7},   {"M8x0.75", "0.75", 8},     {"M10x0.75", "0.75", 10},
    {"M12x1", "1", 12},       {"M14x1.25", "1.25", 14},   {"M14x1", "1", 14},
    {"M16x1", "1", 16},       {"M18x2", "2", 18},         {"M18x1", "1", 18},
    {"M20x2", "2", 20},       {"M20x1", "1", 20},         {"M22x2", "2", 22},
    {"M22x1", "1", 22},       {"M24x1.5", "1.5", 24},     {"M24x1", "1", 24},
    {"M27x1.5", "1.5", 27},   {"M27x1", "1", 27},         {"M30x3", "3", 30},
    {"M30x1.5", "1.5", 30},   {"M30x1", "1", 30},         {"M33x3", "3", 33},
    {"M33x1.5", "1.5", 33},   {"M36x2", "2", 36},         {"M36x1.5", "1.5", 36},
    {"M39x2", "2", 39},       {"M39x1.5", "1.5", 39},     {"M42x4", "4", 42},
    {"M42x2", "2", 42},       {"M42x1.5", "1.5", 42},     {"M45x4", "4", 45},
    {"M45x2", "2", 45},       {"M45x1.5", "1.5", 45},     {"M48x4", "4", 48},
    {"M48x2", "2", 48},       {"M48x1.5", "1.5", 48},     {"M52x3", "3", 52},
    {"M52x2", "2", 52},       {"M52x1.5", "1.5", 52},     {"M56x3", "3", 56},
    {"M56x2", "2", 56},       {"M56x1.5", "1.5", 56},     {"M60x3", "3", 60},
    {"M60x2", "2", 60},       {"M60x1.5", "1.5", 60},     {"M64x3", "3", 64},
    {"M64x2", "2", 64},       {"M64x1.5", "1.5", 64},     {"M68x4", "4", 68},
    {"M68x3", "3", 68},       {"M68x2", "2", 68},         {"M68x1.5", "1.5", 68},
};

// ASME B1.1 coarse series (threads per inch).
constexpr CatalogueThread kUnc[] = {
    {"#1-64 UNC", "64", Numbered(1)},
    {"#2-56 UNC", "56", Numbered(2)},
    {"#3-48 UNC", "48", Numbered(3)},
    {"#4-40 UNC", "40", Numbered(4)},
    {"#5-40 UNC", "40", Numbered(5)},
    {"#6-32 UNC", "32", Numbered(6)},
    {"#8-32 UNC", "32", Numbered(8)},
    {"#10-24 UNC", "24", Numbered(10)},
    {"#12-24 UNC", "24", Numbered(12)},
    {"1/4-20 UNC", "20", Inch(0, 1, 4)},
    {"5/16-18 UNC", "18", Inch(0, 5, 16)},
    {"3/8-16 UNC", "16", Inch(0, 3, 8)},
    {"7/16-14 UNC", "14", Inch(0, 7, 16)},
    {"1/2-13 UNC", "13", Inch(0, 1, 2)},
    {"9/16-12 UNC", "12", Inch(0, 9, 16)},
    {"5/8-11 UNC", "11", Inch(0, 5, 8)},
    {"3/4-10 UNC", "10", Inch(0, 3, 4)},
    {"7/8-9 UNC", "9", Inch(0, 7, 8)},
    {"1-8 UNC", "8", Inch(1)},
    {"1 1/8-7 UNC", "7", Inch(1, 1, 8)},
    {"1 1/4-7 UNC", "7", Inch(1, 1, 4)},
    {"1 3/8-6 UNC", "6", Inch(1, 3, 8)},
    {"1 1/2-6 UNC", "6", Inch(1, 1, 2)},
    {"1 3/4-5 UNC", "5", Inch(1, 3, 4)},
    {"2-4.5 UNC", "4.5", Inch(2)},
    {"2 1/4-4.5 UNC", "4.5", Inch(2, 1, 4)},
    {"2 1/2-4 UNC", "4", Inch(2, 1, 2)},
    {"2 3/4-4 UNC", "4", Inch(2, 3, 4)},
    {"3-4 UNC", "4", Inch(3)},
    {"3 1/4-4 UNC", "4", Inch(3, 1, 4)},
    {"3 1/2-4 UNC", "4", Inch(3, 1, 2)},
    {"3 3/4-4 UNC", "4", Inch(3, 3, 4)},
    {"4-4 UNC", "4", Inch(4)},
};

// ASME B1.1 fine series.
constexpr CatalogueThread kUnf[] = {
    {"#0-80 UNF", "80", Numbered(0)},      {"#1-72 UNF", "72", Numbered(1)},
    {"#2-64 UNF", "64", Numbered(2)},      {"#3-56 UNF", "56", Numbered(3)},
    {"#4-48 UNF", "48", Numbered(4)},      {"#5-44 UNF", "44", Numbered(5)},
    {"#6-40 UNF", "40", Numbered(6)},      {"#8-36 UNF", "36", Numbered(8)},
    {"#10-32 UNF", "32", Numbered(10)},    {"#12-28 UNF", "28", Numbered(12)},
    {"1/4-28 UNF", "28", Inch(0, 1, 4)},   {"5/16-24 UNF", "24", Inch(0, 5, 16)},
    {"3/8-24 UNF", "24", Inch(0, 3, 8)},   {"7/16-20 UNF", "20", Inch(0, 7, 16)},
    {"1/2-20 UNF", "20", Inch(0, 1, 2)},   {"9/16-18 UNF", "18", Inch(0, 9, 16)},
    {"5/8-18 UNF", "18", Inch(0, 5, 8)},   {"3/4-16 UNF", "16", Inch(0, 3, 4)},
    {"7/8-14 UNF", "14", Inch(0, 7, 8)},   {"1-12 UNF", "12", Inch(1)},
    {"1 1/8-12 UNF", "12", Inch(1, 1, 8)}, {"1 1/4-12 UNF", "12", Inch(1, 1, 4)},
    {"1 3/8-12 UNF", "12", Inch(1, 3, 8)}, {"1 1/2-12 UNF", "12", Inch(1, 1, 2)},
};

// ASME B1.1 extra-fine series.
constexpr CatalogueThread kUnef[] = {
    {"#12-32 UNEF", "32", Numbered(12)},        {"1/4-32 UNEF", "32", Inch(0, 1, 4)},
    {"5/16-32 UNEF", "32", Inch(0, 5, 16)},     {"3/8-32 UNEF", "32", Inch(0, 3, 8)},
    {"7/16-28 UNEF", "28", Inch(0, 7, 16)},     {"1/2-28 UNEF", "28", Inch(0, 1, 2)},
    {"9/16-24 UNEF", "24", Inch(0, 9, 16)},     {"5/8-24 UNEF", "24", Inch(0, 5, 8)},
    {"11/16-24 UNEF", "24", Inch(0, 11, 16)},   {"3/4-20 UNEF", "20", Inch(0, 3, 4)},
    {"13/16-20 UNEF", "20", Inch(0, 13, 16)},   {"7/8-20 UNEF", "20", Inch(0, 7, 8)},
    {"15/16-20 UNEF", "20", Inch(0, 15, 16)},   {"1-20 UNEF", "20", Inch(1)},
    {"1 1/16-18 UNEF", "18", Inch(1, 1, 16)},   {"1 1/8-18 UNEF", "18", Inch(1, 1, 8)},
    {"1 3/16-18 UNEF", "18", Inch(1, 3, 16)},   {"1 1/4-18 UNEF", "18", Inch(1, 1, 4)},
    {"1 5/16-18 UNEF", "18", Inch(1, 5, 16)},   {"1 3/8-18 UNEF", "18", Inch(1, 3, 8)},
    {"1 7/16-18 UNEF", "18", Inch(1, 7, 16)},   {"1 1/2-18 UNEF", "18", Inch(1, 1, 2)},
    {"1 9/16-18 UNEF", "18", Inch(1, 9, 16)},   {"1 5/8-18 UNEF", "18", Inch(1, 5, 8)},
    {"1 11/16-18 UNEF", "18", Inch(1, 11, 16)},
};

// BS 84 British Standard Whitworth.
constexpr CatalogueThread kBsw[] = {
    {"1/16 BSW", "60", Inch(0, 1, 16)},
    {"3/32 BSW", "48", Inch(0, 3, 32)},
    {"1/8 BSW", "40", Inch(0, 1, 8)},
    {"5/32 BSW", "32", Inch(0, 5, 32)},
    {"3/16 BSW", "24", Inch(0, 3, 16)},
    {"7/32 BSW", "24", Inch(0, 7, 32)},
    {"1/4 BSW", "20", Inch(0, 1, 4)},
    {"5/16 BSW", "18", Inch(0, 5, 16)},
    {"3/8 BSW", "16", Inch(0, 3, 8)},
    {"7/16 BSW", "14", Inch(0, 7, 16)},
    {"1/2 BSW", "12", Inch(0, 1, 2)},
    {"9/16 BSW", "12", Inch(0, 9, 16)},
    {"5/8 BSW", "11", Inch(0, 5, 8)},
    {"11/16 BSW", "11", Inch(0, 11, 16)},
    {"3/4 BSW", "10", Inch(0, 3, 4)},
    {"7/8 BSW", "9", Inch(0, 7, 8)},
    {"1 BSW", "8", Inch(1)},
    {"1 1/8 BSW", "7", Inch(1, 1, 8)},
    {"1 1/4 BSW", "7", Inch(1, 1, 4)},
    {"1 3/8 BSW", "6", Inch(1, 3, 8)},
    {"1 1/2 BSW", "6", Inch(1, 1, 2)},
    {"1 5/8 BSW", "5", Inch(1, 5, 8)},
    {"1 3/4 BSW", "5", Inch(1, 3, 4)},
    {"1 7/8 BSW", "4.5", Inch(1, 7, 8)},
    {"2 BSW", "4.5", Inch(2)},
    {"2 1/4 BSW", "4", Inch(2, 1, 4)},
    {"2 1/2 BSW", "4", Inch(2, 1, 2)},
    {"2 3/4 BSW", "3.5", Inch(2, 3, 4)},
    {"3 BSW", "3.5", Inch(3)},
    {"3 1/4 BSW", "3.25", Inch(3, 1, 4)},
    {"3 1/2 BSW", "3.25", Inch(3, 1, 2)},
    {"3 3/4 BSW", "3", Inch(3, 3, 4)},
    {"4 BSW", "3", Inch(4)},
    {"4 1/2 BSW", "2.875", Inch(4, 1, 2)},
    {"5 BSW", "2.75", Inch(5)},
    {"5 1/2 BSW", "2.625", Inch(5, 1, 2)},
    {"6 BSW", "2.5", Inch(6)},
};

// BS 84 British Standard Fine.
constexpr CatalogueThread kBsf[] = {
    {"3/16 BSF", "32", Inch(0, 3, 16)},
    {"7/32 BSF", "28", Inch(0, 7, 32)},
    {"1/4 BSF", "26", Inch(0, 1, 4)},
    {"9/32 BSF", "26", Inch(0, 9, 32)},
    {"5/16 BSF", "22", Inch(0, 5, 16)},
    {"3/8 BSF", "20", Inch(0, 3, 8)},
    {"7/16 BSF", "18", Inch(0, 7, 16)},
    {"1/2 BSF", "16", Inch(0, 1, 2)},
    {"9/16 BSF", "16", Inch(0, 9, 16)},
    {"5/8 BSF", "14", Inch(0, 5, 8)},
    {"11/16 BSF", "14", Inch(0, 11, 16)},
    {"3/4 BSF", "12", Inch(0, 3, 4)},
    {"7/8 BSF", "11", Inch(0, 7, 8)},
    {"1 BSF", "10", Inch(1)},
    {"1 1/8 BSF", "9", Inch(1, 1, 8)},
    {"1 1/4 BSF", "9", Inch(1, 1, 4)},
    {"1 3/8 BSF", "8", Inch(1, 3, 8)},
    {"1 1/2 BSF", "8", Inch(1, 1, 2)},
    {"1 5/8 BSF", "8", Inch(1, 5, 8)},
    {"1 3/4 BSF", "7", Inch(1, 3, 4)},
    {"2 BSF", "7", Inch(2)},
    {"2 1/4 BSF", "6", Inch(2, 1, 4)},
    {"2 1/2 BSF", "6", Inch(2, 1, 2)},
    {"2 3/4 BSF", "6", Inch(2, 3, 4)},
    {"3 BSF", "5", Inch(3)},
    {"3 1/4 BSF", "5", Inch(3, 1, 4)},
    {"3 1/2 BSF", "4.5", Inch(3, 1, 2)},
    {"3 3/4 BSF", "4.5", Inch(3, 3, 4)},
    {"4 BSF", "4.5", Inch(4)},
    {"4 1/4 BSF", "4", Inch(4, 1, 4)},
};

// ISO 228 parallel pipe threads (G); the size names the bore, the diameter is the thread's.
constexpr CatalogueThread kBsp[] = {
    {"G1/16", "28", FromMillimetres(7.723)},    {"G1/8", "28", FromMillimetres(9.728)},
    {"G1/4", "19", FromMillimetres(13.157)},    {"G3/8", "19", FromMillimetres(16.662)},
    {"G1/2", "14", FromMillimetres(20.955)},    {"G5/8", "14", FromMillimetres(22.911)},
    {"G3/4", "14", FromMillimetres(26.441)},    {"G7/8", "14", FromMillimetres(30.201)},
    {"G1", "11", FromMillimetres(33.249)},      {"G1 1/8", "11", FromMillimetres(37.897)},
    {"G1 1/4", "11", FromMillimetres(41.910)},  {"G1 1/2", "11", FromMillimetres(47.803)},
    {"G1 3/4", "11", FromMillimetres(53.746)},  {"G2", "11", FromMillimetres(59.614)},
    {"G2 1/4", "11", FromMillimetres(65.710)},  {"G2 1/2", "11", FromMillimetres(75.184)},
    {"G2 3/4", "11", FromMillimetres(81.534)},  {"G3", "11", FromMillimetres(87.884)},
    {"G3 1/2", "11", FromMillimetres(100.330)}, {"G4", "11", FromMillimetres(113.030)},
    {"G4 1/2", "11", FromMillimetres(125.730)}, {"G5", "11", FromMillimetres(138.430)},
    {"G5 1/2", "11", FromMillimetres(151.130)}, {"G6", "11", FromMillimetres(163.830)},
};

// ISO 7 taper pipe threads (R), the pitches and gauge diameters of the G sizes they share.
constexpr CatalogueThread kBspt[] = {
    {"R1/16", "28", FromMillimetres(7.723)},   {"R1/8", "28", FromMillimetres(9.728)},
    {"R1/4", "19", FromMillimetres(13.157)},   {"R3/8", "19", FromMillimetres(16.662)},
    {"R1/2", "14", FromMillimetres(20.955)},   {"R3/4", "14", FromMillimetres(26.441)},
    {"R1", "11", FromMillimetres(33.249)},     {"R1 1/4", "11", FromMillimetres(41.910)},
    {"R1 1/2", "11", FromMillimetres(47.803)}, {"R2", "11", FromMillimetres(59.614)},
    {"R2 1/2", "11", FromMillimetres(75.184)}, {"R3", "11", FromMillimetres(87.884)},
    {"R4", "11", FromMillimetres(113.030)},    {"R5", "11", FromMillimetres(138.430)},
    {"R6", "11", FromMillimetres(163.830)},
};

// ASME B1.20.1 taper pipe threads; the diameter is the pipe's outside diameter.
constexpr CatalogueThread kNpt[] = {
    {"1/16-27 NPT", "27", 0.3125},     {"1/8-27 NPT", "27", 0.405},
    {"1/4-18 NPT", "18", 0.540},       {"3/8-18 NPT", "18", 0.675},
    {"1/2-14 NPT", "14", 0.840},       {"3/4-14 NPT", "14", 1.050},
    {"1-11.5 NPT", "11.5", 1.315},     {"1 1/4-11.5 NPT", "11.5", 1.660},
    {"1 1/2-11.5 NPT", "11.5", 1.900}, {"2-11.5 NPT", "11.5", 2.375},
    {"2 1/2-8 NPT", "8", 2.875},       {"3-8 NPT", "8", 3.500},
    {"3 1/2-8 NPT", "8", 4.000},       {"4-8 NPT", "8", 4.500},
    {"5-8 NPT", "8", 5.563},           {"6-8 NPT", "8", 6.625},
    {"8-8 NPT", "8", 8.625},           {"10-8 NPT", "8", 10.750},
    {"12-8 NPT", "8", 12.750},
};

// BS 93 British Association (pitch and diameter in mm).
constexpr CatalogueThread kBa[] = {
    {"0BA", "1", 6.0},      {"1BA", "0.9", 5.3},   {"2BA", "0.81", 4.7},  {"3BA", "0.73", 4.1},
    {"4BA", "0.66", 3.6},   {"5BA", "0.59", 3.2},  {"6BA", "0.53", 2.8},  {"7BA", "0.48", 2.5},
    {"8BA", "0.43", 2.2},   {"9BA", "0.39", 1.9},  {"10BA", "0.35", 1.7}, {"11BA", "0.31", 1.5},
    {"12BA", "0.28", 1.3},  {"13BA", "0.25", 1.2}, {"14BA", "0.23", 1.0}, {"15BA", "0.21", 0.9},
    {"16BA", "0.19", 0.79},
};

// Model Engineer series: Whitworth form at 40 and 32 threads per inch.
constexpr CatalogueThread kMe[] = {
    {"1/8-40 ME", "40", Inch(0, 1, 8)},   {"5/32-40 ME", "40", Inch(0, 5, 32)},
    {"3/16-40 ME", "40", Inch(0, 3, 16)}, {"7/32-40 ME", "40", Inch(0, 7, 32)},
    {"1/4-40 ME", "40", Inch(0, 1, 4)},   {"9/32-40 ME", "40", Inch(0, 9, 32)},
    {"5/16-40 ME", "40", Inch(0, 5, 16)}, {"3/8-40 ME", "40", Inch(0, 3, 8)},
    {"1/4-32 ME", "32", Inch(0, 1, 4)},   {"5/16-32 ME", "32", Inch(0, 5, 16)},
    {"3/8-32 ME", "32", Inch(0, 3, 8)},   {"7/16-32 ME", "32", Inch(0, 7, 16)},
    {"1/2-32 ME", "32", Inch(0, 1, 2)},
};

// BS 811 cycle threads: 26 threads per inch, 24 for the head and bottom bracket fittings
// (the bracket's 1.370 in).
constexpr CatalogueThread kCycle[] = {
    {"1/4-26 BSC", "26", Inch(0, 1, 4)}, {"5/16-26 BSC", "26", Inch(0, 5, 16)},
    {"3/8-26 BSC", "26", Inch(0, 3, 8)}, {"7/16-26 BSC", "26", Inch(0, 7, 16)},
    {"1/2-26 BSC", "26", Inch(0, 1, 2)}, {"9/16-26 BSC", "26", Inch(0, 9, 16)},
    {"5/8-26 BSC", "26", Inch(0, 5, 8)}, {"11/16-26 BSC", "26", Inch(0, 11, 16)},
    {"3/4-26 BSC", "26", Inch(0, 3, 4)}, {"1-26 BSC", "26", Inch(1)},
    {"1-24 BSC", "24", Inch(1)},         {"1 3/8-24 BSC", "24", 1.370},
};

// ISO 2904 trapezoidal threads, the preferred pitch of each diameter (mm).
constexpr CatalogueThread kTrapezoidal[] = {
    {"Tr8x1.5", "1.5", 8},   {"Tr10x2", "2", 10},     {"Tr12x3", "3", 12},
    {"Tr14x3", "3", 14},     {"Tr16x4", "4", 16},     {"Tr18x4", "4", 18},
    {"Tr20x4", "4", 20},     {"Tr22x5", "5", 22},     {"Tr24x5", "5", 24},
    {"Tr26x5", "5", 26},     {"Tr28x5", "5", 28},     {"Tr30x6", "6", 30},
    {"Tr32x6", "6", 32},     {"Tr34x6", "6", 34},     {"Tr36x6", "6", 36},
    {"Tr38x7", "7", 38},     {"Tr40x7", "7", 40},     {"Tr42x7", "7", 42},
    {"Tr44x7", "7", 44},     {"Tr46x8", "8", 46},     {"Tr48x8", "8", 48},
    {"Tr50x8", "8", 50},     {"Tr52x8", "8", 52},     {"Tr55x9", "9", 55},
    {"Tr60x9", "9", 60},     {"Tr65x10", "10", 65},   {"Tr70x10", "10", 70},
    {"Tr75x10", "10", 75},   {"Tr80x10", "10", 80},   {"Tr85x12", "12", 85},
    {"Tr90x12", "12", 90},   {"Tr95x12", "12", 95},   {"Tr100x12", "12", 100},
    {"Tr110x12", "12", 110}, {"Tr120x14", "14", 120}, {"Tr130x14", "14", 130},
    {"Tr140x14", "14", 140}, {"Tr150x16", "16", 150}, {"Tr160x16", "16", 160},
    {"Tr170x16", "16", 170}, {"Tr180x18", "18", 180}, {"Tr190x18", "18", 190},
    {"Tr200x18", "18", 200}, {"Tr210x20", "20", 210}, {"Tr220x20", "20", 220},
    {"Tr230x20", "20", 230}, {"Tr240x22", "22", 240}, {"Tr250x22", "22", 250},
    {"Tr260x22", "22", 260}, {"Tr270x24", "24", 270}, {"Tr280x24", "24", 280},
    {"Tr290x24", "24", 290}, {"Tr300x24", "24", 300},
};

// ASME B1.5 general-purpose Acme threads, the recommended pitch of each size.
constexpr CatalogueThread kAcme[] = {
    {"1/4-16 ACME", "16", Inch(0, 1, 4)}, {"5/16-14 ACME", "14", Inch(0, 5, 16)},
    {"3/8-12 ACME", "12", Inch(0, 3, 8)}, {"7/16-12 ACME", "12", Inch(0, 7, 16)},
    {"1/2-10 ACME", "10", Inch(0, 1, 2)}, {"5/8-8 ACME", "8", Inch(0, 5, 8)},
    {"3/4-6 ACME", "6", Inch(0, 3, 4)},   {"7/8-6 ACME", "6", Inch(0, 7, 8)},
    {"1-5 ACME", "5", Inch(1)},           {"1 1/8-5 ACME", "5", Inch(1, 1, 8)},
    {"1 1/4-5 ACME", "5", Inch(1, 1, 4)}, {"1 3/8-4 ACME", "4", Inch(1, 3, 8)},
    {"1 1/2-4 ACME", "4", Inch(1, 1, 2)}, {"1 3/4-4 ACME", "4", Inch(1, 3, 4)},
    {"2-4 ACME", "4", Inch(2)},           {"2 1/4-3 ACME", "3", Inch(2, 1, 4)},
    {"2 1/2-3 ACME", "3", Inch(2, 1, 2)}, {"2 3/4-3 ACME", "3", Inch(2, 3, 4)},
    {"3-2 ACME", "2", Inch(3)},           {"3 1/2-2 ACME", "2", Inch(3, 1, 2)},
    {"4-2 ACME", "2", Inch(4)},           {"4 1/2-2 ACME", "2", Inch(4, 1, 2)},
    {"5-2 ACME", "2", Inch(5)},
};

constexpr std::array kSets = {
    ThreadSet{"metric-coarse", PitchUnit::kMillimetre, ThreadFamily::kIsoMetric, kMetricCoarse},
    ThreadSet{"metric-fine", PitchUnit::kMillimetre, ThreadFamily::kIsoMetric, kMetricFine},
    ThreadSet{"unc", PitchUnit::kThreadsPerInch, ThreadFamily::kUnified, kUnc},
    ThreadSet{"unf", PitchUnit::kThreadsPerInch, ThreadFamily::kUnified, kUnf},
    ThreadSet{"unef", PitchUnit::kThreadsPerInch, ThreadFamily::kUnified, kUnef},
    ThreadSet{"bsw", PitchUnit::kThreadsPerInch, ThreadFamily::kWhitworth, kBsw},
    ThreadSet{"bsf", PitchUnit::kThreadsPerInch, ThreadFamily::kWhitworth, kBsf},
    ThreadSet{"bsp", PitchUnit::kThreadsPerInch, ThreadFamily::kPipeParallel, kBsp},
    ThreadSet{"bspt", PitchUnit::kThreadsPerInch, ThreadFamily::kPipeTaper, kBspt},
    ThreadSet{"npt", PitchUnit::kThreadsPerInch, ThreadFamily::kNationalPipeTaper, kNpt},
    ThreadSet{"ba", PitchUnit::kMillimetre, ThreadFamily::kBritishAssociation, kBa},
    ThreadSet{"me", PitchUnit::kThreadsPerInch, ThreadFamily::kModelEngineer, kMe},
    ThreadSet{"cycle", PitchUnit::kThreadsPerInch, ThreadFamily::kCycle, kCycle},
    ThreadSet{"tr", PitchUnit::kMillimetre, ThreadFamily::kTrapezoidal, kTrapezoidal},
    ThreadSet{"acme", PitchUnit::kThreadsPerInch, ThreadFamily::kAcme, kAcme},
};

}  // namespace

double ThreadAngleDegrees(ThreadFamily family) {
  switch (family) {
    case ThreadFamily::kIsoMetric:
    case ThreadFamily::kUnified:
    case ThreadFamily::kCycle:
    case ThreadFamily::kNationalPipeTaper:
      return 60;
    case ThreadFamily::kWhitworth:
    case ThreadFamily::kPipeParallel:
    case ThreadFamily::kPipeTaper:
    case ThreadFamily::kModelEngineer:
      return 55;
    case ThreadFamily::kBritishAssociation:
      return 47.5;
    case ThreadFamily::kTrapezoidal:
      return 30;
    case ThreadFamily::kAcme:
      return 29;
  }
  return 0;
}

std::span<const ThreadSet> BuiltInThreadSets() {
  return kSets;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(a, b, [&lower](char x, char y) { return lower(x) == lower(y); });
}

const ThreadSet* FindThreadSet(std::string_view name) {
  const auto found = std::find_if(kSets.begin(), kSets.end(), [name](const ThreadSet& set) {
    return SameIgnoringCase(set.name, name);
  });
  return found == kSets.end() ? nullptr : &*found;
}

std::span<const CatalogueThread> OtherMetricFineThreads() {
  return kMetricFineOther;
}

std::optional<CatalogueMatch> CatalogueThreadNamed(std::string_view name) {
  for (const ThreadSet& set : kSets) {
    for (const CatalogueThread& thread : set.threads) {
      if (thread.name == name) return CatalogueMatch{&set, &thread};
    }
  }
  for (const CatalogueThread& thread : kMetricFineOther) {
    if (thread.name == name) return CatalogueMatch{FindThreadSet("metric-fine"), &thread};
  }
  return std::nullopt;
}

}  // namespace kestrova::chart
