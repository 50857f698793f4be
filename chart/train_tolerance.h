#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/best_trains.h"
#include "chart/chart_rows.h"
#include "chart/thread_tolerance.h"

namespace kestrova::chart {

// The share of a class's pitch-diameter tolerance that a train's lead error may take over the
// length of engagement judged, in percent, unless a machine file or option says otherwise.
// The same tolerance must also take up the diameter the tool leaves and the flank angle
// error, so the lead gets half: a shop rule of thumb, not a figure of either standard.
inline constexpr double kDefaultLeadSharePercent = 50;

// The classes a chart judges its rows by, one per standard, the length of engagement, the
// lead's share of the tolerance, and whether those decide which trains are within.
struct ToleranceSettings {
  ToleranceClass metric{ToleranceStandard::kIsoMetric, 6, false, 'g'};
  ToleranceClass unified{ToleranceStandard::kUnified, 2, false, 'A'};
  // Judge this length of engagement, in mm, instead of each thread's normal one.
  std::optional<double> lengthMm;
  // "Within" means the length of engagement within tolerance, for the rows a standard
  // judges, instead of the error below the maximum.
  bool within = false;
  double leadSharePercent = kDefaultLeadSharePercent;
};

// What a standard allows one named thread of a row: the pitch-diameter tolerance of its
// class, and the length of engagement judged (the longest of ISO 965-1's normal group N,
// the basic major diameter for ASME B1.1, or the length asked for); no length where the
// standard's table has none for the thread.
struct NamedTolerance {
  std::string name;
  ToleranceClass toleranceClass;
  double flankAngleDegrees = 60;
  double diameterMm = 0;
  double pitchDiameterToleranceMm = 0;
  std::optional<double> engagementMm;
  double leadSharePercent = kDefaultLeadSharePercent;
};

// The row's names that a published tolerance judges (ISO metric and Unified threads of the
// catalogue), in the row's order. Other names, and bare pitches, have a lead error only.
std::vector<NamedTolerance> RowTolerances(const ChartRow& row, const ToleranceSettings& settings);

// The share of the name's pitch-diameter tolerance, in percent, that the diametral
// equivalent of the lead error over its length of engagement takes: δ·L·cot(α/2) / Td2 × 100.
// None where the name has no length of engagement.
std::optional<double> Td2SharePercent(double relativePitchError, const NamedTolerance& named);

// The largest pitch error whose lead error over the name's length of engagement takes no more
// than its lead share of the tolerance; none without a length.
std::optional<double> MaxPitchErrorWithin(const NamedTolerance& named);

// ✓: whether a train of this pitch error keeps the name's class over its length of
// engagement, its lead error taking at most the lead share of the tolerance; none without a
// length. Every verdict a chart, a check or a plan gives comes from here.
std::optional<bool> KeepsClass(double relativePitchError, const NamedTolerance& named);

// One name's figures for a train.
struct NameFigure {
  std::optional<double> longestMm;  // none: unlimited, the train is exact
  std::optional<double> sharePercent;
  std::optional<bool> engagementOk;
};

// A train's pitch error and what it means for each judged name of its row.
struct TrainTolerance {
  double relativePitchError = 0;  // wanted / cut pitch ratio minus one, see RelativePitchError
  std::vector<NameFigure> names;  // beside RowTolerances' names
  bool judged = false;
  // The row's figures are those of its strictest name, the one whose lead error takes the
  // largest share of its tolerance (the first of equals), so that a length, a share and a
  // verdict shown together belong to one thread; with no name of a length, the first. Its
  // verdict is "ok" only when every name's is, as KeepsClass decides for each.
  std::string strictestName;
  NameFigure strictest;
};

TrainTolerance JudgeTrain(double wantedTpi, double cutTpi,
                          const std::vector<NamedTolerance>& tolerances);

// The largest pitch error at which every judged name keeps its class (KeepsClass); none when
// the row has no judged name with a length.
std::optional<double> MaxPitchErrorWithin(const std::vector<NamedTolerance>& tolerances);

// Lead error in µm over 25 mm and over one inch, and in thousandths of an inch per inch.
double LeadErrorMicrometresPer25Mm(double relativePitchError);
double LeadErrorMicrometresPerInch(double relativePitchError);
double LeadErrorThouPerInch(double relativePitchError);

}  // namespace kestrova::chart
