#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/best_trains.h"
#include "chart/chart_rows.h"
#include "chart/thread_tolerance.h"

namespace kestrova::chart {

// The classes a chart judges its rows by, one per standard, the length of engagement, and
// whether those decide which trains are within.
struct ToleranceSettings {
  ToleranceClass metric{ToleranceStandard::kIsoMetric, 6, false, 'g'};
  ToleranceClass unified{ToleranceStandard::kUnified, 2, false, 'A'};
  // Judge this length of engagement, in mm, instead of each thread's normal one.
  std::optional<double> lengthMm;
  // "Within" means the length of engagement within tolerance, for the rows a standard
  // judges, instead of the error below the maximum.
  bool within = false;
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
};

// The row's names that a published tolerance judges (ISO metric and Unified threads of the
// catalogue), in the row's order. Other names, and bare pitches, have a lead error only.
std::vector<NamedTolerance> RowTolerances(const ChartRow& row, const ToleranceSettings& settings);

// One name's figures for a train.
struct NameFigure {
  std::optional<double> longestMm;  // none: unlimited, the train is exact
  std::optional<bool> engagementOk;
};

// A train's pitch error and what it means for each judged name of its row.
struct TrainTolerance {
  double relativePitchError = 0;  // wanted / cut pitch ratio minus one, see RelativePitchError
  std::vector<NameFigure> names;  // beside RowTolerances' names
  // The row's figure, the strictest of its names': the shortest longest engagement (that of
  // the smallest diameter), and "ok" only when every name's engagement is within.
  bool judged = false;
  NameFigure strictest;
};

TrainTolerance JudgeTrain(double wantedTpi, double cutTpi,
                          const std::vector<NamedTolerance>& tolerances);

// The largest pitch error at which every judged name's engagement stays within its
// tolerance; none when the row has no judged name with a length.
std::optional<double> MaxPitchErrorWithin(const std::vector<NamedTolerance>& tolerances);

// Lead error in µm over 25 mm and over one inch, and in thousandths of an inch per inch.
double LeadErrorMicrometresPer25Mm(double relativePitchError);
double LeadErrorMicrometresPerInch(double relativePitchError);
double LeadErrorThouPerInch(double relativePitchError);

}  // namespace kestrova::chart
