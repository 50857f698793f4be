#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/best_trains.h"
#include "calc/lathe.h"
#include "chart/chart_builder.h"
#include "chart/chart_rows.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

// The texts and numbers every export shares, so that all of them show the same digits.

// "1.5 mm" or "20 TPI", with the given decimal separator.
std::string RowLabel(const ChartRow& row, char decimalSeparator);

// What a train cuts, as the window shows it for a thread of the row's unit: the pitch in
// mm ("1.505 mm") or the TPI ("11.85 TPI"), each ValueText5.
std::string CutText(const ChartRow& row, const GearTrain& train, char decimalSeparator);

// The window's error text for the train.
std::string ErrorText(const GearTrain& train, char decimalSeparator);

// The pitch in mm of a thread of `tpi` threads per inch, stored as a double. Throws
// EZeroDivide for 0 TPI, as the window does for a metric line.
double PitchMillimetres(double tpi);

// The row's pitch in mm and in TPI, as numbers.
double RowPitchMillimetres(const ChartRow& row);

// A double's shortest text that reads back to the same double, with ".".
std::string ExactNumber(double value);

// The teeth of the lathe's gears on hand, empty slots left out.
std::vector<std::int32_t> GearsOnHand(const Lathe& lathe);

// "leadscrew 8 TPI, kludge factor 1, maximum error 1 %" and "gears 20 24 ...".
std::string LatheSummary(const Lathe& lathe, char decimalSeparator);
std::string GearSummary(const Lathe& lathe);

// The name a printed chart gives the machine read from `path`: the file's name.
std::string MachineName(const std::string& path);

// The row's names joined by `separator`.
std::string JoinedNames(const ChartRow& row, const std::string& separator);

// How the columns name the gears, a sentence a line, for the text exports' preamble; with
// `threePairs` also the third pair's.
std::string GearColumnsLegend(bool threePairs);

// A sentence on the rows where the fewest-changes plan weighed only the set-ups of the
// smallest error; "" where it weighed them all.
std::string PlanCutNote(const std::vector<ChartLine>& lines);

// A share of a pitch-diameter tolerance in whole percent, rounded up: "68", and with its
// unit, "68 %".
std::string SharePercentText(double sharePercent);
std::string ShareText(double sharePercent);

// The lead share the settings judge by: "50 %".
std::string LeadShareText(const ToleranceSettings& settings, char decimalSeparator);

// "compound" or "simple".
std::string KindName(const GearTrain& train);

// The lead error of a train: "+12.3 µm/25 mm" on a metric row, "+8.6 µm/in (+0.34 thou)"
// on an inch row.
std::string LeadErrorText(const ChartRow& row, const TrainTolerance& tolerance,
                          char decimalSeparator);

// The longest engagement within the whole tolerance, "76.2 mm" on a metric row or "3.00 in"
// on an inch row, or "unlimited", then the share of the tolerance the lead error takes over
// the length judged and "✓" when that is within the lead share, "✗" when not:
// "22.0 mm, 68 % ✗"; on a row of several judged names the strictest's figures, named:
// "1.52 in, 55 % ✗ (1 1/2-6 UNC)". Empty where no standard judges the row.
std::string EngagementText(const ChartRow& row, const TrainTolerance& tolerance,
                           char decimalSeparator);

// The same, compact for the wall chart: the share in percent and the mark, "68✗", or the mark
// alone for an exact train and for a share above the whole tolerance; the longest length
// where no length is judged.
std::string EngagementMark(const ChartRow& row, const TrainTolerance& tolerance,
                           char decimalSeparator);

// What the two columns mean, for the head of a chart: the classes judged and the length;
// lines of at most 90 characters, each ending in a line feed.
std::string ToleranceLegend(const ToleranceSettings& settings, char decimalSeparator);

// The wall chart's sentence on its engagement mark, the column headed "LE".
std::string EngagementMarkLegend(const ToleranceSettings& settings, char decimalSeparator);

}  // namespace kestrova::chart
