#include "chart/thread_tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kestrova::chart {

namespace {

// ISO 965-1's diameter ranges: over the first value up to and including the second.
struct DiameterRange {
  double above;
  double upTo;
};
constexpr std::array<DiameterRange, 9> kIsoRanges = {{{0.99, 1.4},
                                                      {1.4, 2.8},
                                                      {2.8, 5.6},
                                                      {5.6, 11.2},
                                                      {11.2, 22.4},
                                                      {22.4, 45},
                                                      {45, 90},
                                                      {90, 180},
                                                      {180, 355}}};

std::optional<std::size_t> IsoRangeOf(double diameterMm) {
  for (std::size_t n = 0; n < kIsoRanges.size(); ++n) {
    if (diameterMm > kIsoRanges[n].above && diameterMm <= kIsoRanges[n].upTo) return n;
  }
  return std::nullopt;
}

// Pitches are compared as the decimals the tables print.
bool SamePitch(double left, double right) {
  return std::fabs(left - right) < 1e-9;
}

// ISO 3's R40 series of preferred numbers, one decade in hundredths.
constexpr std::array<int, 40> kR40 = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170,
                                      180, 190, 200, 212, 224, 236, 250, 265, 280, 300,
                                      315, 335, 355, 375, 400, 425, 450, 475, 500, 530,
                                      560, 600, 630, 670, 710, 750, 800, 850, 900, 950};

// ISO 965-1 rounds each computed tolerance to the R40 number of the nearest step of the
// series (steps of 10^(1/40)), then to whole micrometres, half to even (37.5 → 38,
// 42.5 → 42), as its tables print them.
double RoundedToR40(double micrometres) {
  const auto step = static_cast<long>(std::lround(40 * std::log10(micrometres)));
  const long decade = (step >= 0 ? step : step - 39) / 40;
  const double preferred = kR40[static_cast<std::size_t>(step - decade * 40)];
  const double value = decade >= 2 ? preferred * std::pow(10.0, static_cast<double>(decade - 2))
                                   : preferred / std::pow(10.0, static_cast<double>(2 - decade));
  return std::nearbyint(value);
}

// Where ISO 965-1's table of Td2 for grade 6 prints another value than its formula rounds
// to (each of these lies within a hair of a rounding boundary), the table governs.
struct PrintedTolerance {
  std::size_t range;
  double pitch;
  double micrometres;
};
constexpr std::array<PrintedTolerance, 4> kPrintedGrade6 = {{
    {2, 0.5, 75},   // the formula gives 78.3, which rounds to 80
    {2, 0.75, 90},  // 92.05 → 95
    {8, 3, 250},    // 242.9 → 236
    {8, 4, 280},    // 272.5 → 265
}};

// ISO 965-1, 10.4: Td2(6) = 90·P^0.4·d^0.1 µm, d the geometric mean of the range's limits.
double IsoExternalGrade6(std::size_t range, double pitchMm) {
  for (const PrintedTolerance& printed : kPrintedGrade6) {
    if (printed.range == range && SamePitch(printed.pitch, pitchMm)) return printed.micrometres;
  }
  const double d = std::sqrt(kIsoRanges[range].above * kIsoRanges[range].upTo);
  return RoundedToR40(90 * std::pow(pitchMm, 0.4) * std::pow(d, 0.1));
}

// ISO 965-1, 10.4: each grade is a multiple of grade 6 (Td2 grades 3 to 9, TD2 grades 4
// to 8), rounded again.
double GradeFactor(int grade) {
  constexpr std::array<double, 7> kFactors = {0.5, 0.63, 0.8, 1, 1.25, 1.6, 2};
  return kFactors[static_cast<std::size_t>(grade - 3)];
}

// ISO 965-1, table of the lengths of thread engagement: group N, over `above` up to `upTo`
// mm, for each pitch of each diameter range (the first row's ranges by index).
struct NormalEngagementRow {
  std::size_t range;
  double pitch;
  double above;
  double upTo;
};
constexpr std::array<NormalEngagementRow, 46> kNormalEngagement = {{
    {0, 0.2, 0.5, 1.4},  {0, 0.25, 0.6, 1.7}, {0, 0.3, 0.7, 2},    {1, 0.2, 0.5, 1.5},
    {1, 0.25, 0.6, 1.9}, {1, 0.35, 0.8, 2.6}, {1, 0.4, 1, 3},      {1, 0.45, 1.3, 3.8},
    {2, 0.35, 1, 3},     {2, 0.5, 1.5, 4.5},  {2, 0.6, 1.7, 5},    {2, 0.7, 2, 6},
    {2, 0.75, 2.2, 6.7}, {2, 0.8, 2.5, 7.5},  {3, 0.75, 2.4, 7.1}, {3, 1, 3, 9},
    {3, 1.25, 4, 12},    {3, 1.5, 5, 15},     {4, 1, 3.8, 11},     {4, 1.25, 4.5, 13},
    {4, 1.5, 5.6, 16},   {4, 1.75, 6, 18},    {4, 2, 8, 24},       {4, 2.5, 10, 30},
    {5, 1, 4, 12},       {5, 1.5, 6.3, 19},   {5, 2, 8.5, 25},     {5, 3, 12, 36},
    {5, 3.5, 15, 45},    {5, 4, 18, 53},      {5, 4.5, 21, 63},    {6, 1.5, 7.5, 22},
    {6, 2, 9.5, 28},     {6, 3, 15, 45},      {6, 4, 19, 56},      {6, 5, 24, 71},
    {6, 5.5, 28, 85},    {6, 6, 32, 95},      {7, 2, 12, 36},      {7, 3, 18, 53},
    {7, 4, 24, 71},      {7, 6, 36, 106},     {7, 8, 45, 132},     {8, 3, 20, 60},
    {8, 4, 26, 80},      {8, 6, 40, 118},
}};

}  // namespace

std::optional<ToleranceClass> ParseToleranceClass(std::string_view text) {
  if (text.size() != 2 || text[0] < '1' || text[0] > '9') return std::nullopt;
  const int grade = text[0] - '0';
  const char letter = text[1];
  if (letter == 'A' || letter == 'B') {
    if (grade > 3) return std::nullopt;
    return ToleranceClass{ToleranceStandard::kUnified, grade, letter == 'B', letter};
  }
  constexpr std::string_view kExternal = "efgh";
  constexpr std::string_view kInternal = "GH";
  if (kExternal.find(letter) != std::string_view::npos && grade >= 3) {
    return ToleranceClass{ToleranceStandard::kIsoMetric, grade, false, letter};
  }
  if (kInternal.find(letter) != std::string_view::npos && grade >= 4 && grade <= 8) {
    return ToleranceClass{ToleranceStandard::kIsoMetric, grade, true, letter};
  }
  return std::nullopt;
}

std::string ToleranceClassName(const ToleranceClass& toleranceClass) {
  return std::to_string(toleranceClass.grade) + toleranceClass.letter;
}

double RelativePitchError(double wantedTpi, double cutTpi) {
  return wantedTpi / cutTpi - 1;
}

double LeadError(double relativePitchError, double length) {
  return relativePitchError * length;
}

double DiametralEquivalent(double leadError, double flankAngleDegrees) {
  const double halfAngle = flankAngleDegrees / 2 * std::numbers::pi / 180;
  return std::fabs(leadError) / std::tan(halfAngle);
}

std::optional<double> LongestEngagement(double relativePitchError, double pitchDiameterTolerance,
                                        double flankAngleDegrees) {
  if (relativePitchError == 0) return std::nullopt;
  return pitchDiameterTolerance / DiametralEquivalent(relativePitchError, flankAngleDegrees);
}

std::optional<double> IsoPitchDiameterTolerance(double diameterMm, double pitchMm,
                                                const ToleranceClass& toleranceClass) {
  const std::optional<std::size_t> range = IsoRangeOf(diameterMm);
  if (!range) return std::nullopt;
  double grade6 = IsoExternalGrade6(*range, pitchMm);
  // ISO 965-1, 10.4: TD2(6) = 1.32·Td2(6), from the rounded Td2(6) as the tables show.
  if (toleranceClass.internal) grade6 = RoundedToR40(1.32 * grade6);
  if (toleranceClass.grade == 6) return grade6;
  return RoundedToR40(GradeFactor(toleranceClass.grade) * grade6);
}

std::optional<EngagementRange> IsoNormalEngagement(double diameterMm, double pitchMm) {
  const std::optional<std::size_t> range = IsoRangeOf(diameterMm);
  if (!range) return std::nullopt;
  const auto row = std::find_if(kNormalEngagement.begin(), kNormalEngagement.end(),
                                [&](const NormalEngagementRow& entry) {
                                  return entry.range == *range && SamePitch(entry.pitch, pitchMm);
                                });
  if (row == kNormalEngagement.end()) return std::nullopt;
  return EngagementRange{row->above, row->upTo};
}

// ASME B1.1, pitch-diameter tolerances: class 2A's tolerance is 0.0015·D^(1/3) + 0.0015·√LE +
// 0.015·P^(2/3) inch, the other classes fixed multiples of it; the standard's tables print each
// rounded to 0.0001 inch. With LE = D this gives the printed tolerances (1/4-20 2A 0.0037, 1/2-13
// 2A 0.0050); LE = 9P would give 0.0040 and 0.0052.
double UnifiedPitchDiameterTolerance(double diameterInches, double tpi,
                                     const ToleranceClass& toleranceClass) {
  const double pitch = 1 / tpi;
  const double class2A = 0.0015 * std::cbrt(diameterInches) +
                         0.0015 * std::sqrt(UnifiedNormalEngagement(diameterInches)) +
                         0.015 * std::pow(pitch, 2.0 / 3.0);
  constexpr std::array<double, 3> kExternal = {1.5, 1, 0.75};
  constexpr std::array<double, 3> kInternal = {1.95, 1.3, 0.975};
  const auto index = static_cast<std::size_t>(toleranceClass.grade - 1);
  const double factor = toleranceClass.internal ? kInternal[index] : kExternal[index];
  return std::round(factor * class2A * 10000) / 10000;
}

double UnifiedNormalEngagement(double diameterInches) {
  return diameterInches;
}

}  // namespace kestrova::chart
