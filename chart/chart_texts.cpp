#include "chart/chart_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"
#include "calc/number_writer.h"

namespace kestrova::chart {

std::string RowLabel(const ChartRow& row, char decimalSeparator) {
  std::string label = row.pitch;
  std::replace(label.begin(), label.end(), '.', decimalSeparator);
  return label + (row.unit == PitchUnit::kMillimetre ? " mm" : " TPI");
}

std::string CutText(const ChartRow& row, const GearTrain& train, char decimalSeparator) {
  // A metric pitch is shown from the extended quotient, as the window shows it.
  if (row.unit == PitchUnit::kMillimetre) {
    return ValueText5(Divide(kMillimetresPerInch, train.tpi), decimalSeparator) + " mm";
  }
  return ValueText5(train.tpi, decimalSeparator) + " TPI";
}

std::string ErrorText(const GearTrain& train, char decimalSeparator) {
  return ValueText5(train.errorPercent, decimalSeparator);
}

double PitchMillimetres(double tpi) {
  return StoreDouble(Divide(kMillimetresPerInch, tpi));
}

double RowPitchMillimetres(const ChartRow& row) {
  if (row.unit == PitchUnit::kMillimetre) return row.entered;
  return PitchMillimetres(row.entered);
}

std::string ExactNumber(double value) {
  return ShortestText(value);
}

std::vector<std::int32_t> GearsOnHand(const Lathe& lathe) {
  std::vector<std::int32_t> gears;
  for (const std::int32_t teeth : lathe.teeth) {
    if (teeth != kEmptySlot) gears.push_back(teeth);
  }
  return gears;
}

std::string LatheSummary(const Lathe& lathe, char decimalSeparator) {
  return "leadscrew " + GeneralText(lathe.leadscrew, decimalSeparator) +
         (lathe.metricLeadscrew ? " mm pitch" : " TPI") + ", kludge factor " +
         GeneralText(lathe.kludgeFactor, decimalSeparator) + ", maximum error " +
         GeneralText(lathe.maxErrorPercent, decimalSeparator) + " %";
}

std::string GearSummary(const Lathe& lathe) {
  std::string summary = "gears";
  const std::vector<std::int32_t> gears = GearsOnHand(lathe);
  if (gears.empty()) return summary + " none";
  for (const std::int32_t teeth : gears) summary += " " + std::to_string(teeth);
  return summary;
}

std::string MachineName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string JoinedNames(const ChartRow& row, const std::string& separator) {
  std::string joined;
  for (const std::string& name : row.names) {
    if (!joined.empty()) joined += separator;
    joined += name;
  }
  return joined;
}

std::string GearColumnsLegend() {
  return "A and B are the driven gears, C and D the driver gears; a simple train uses A and D.\n"
         "On the shafts: the stud gear meshes the middle stud's in gear, the middle stud's out "
         "gear\nmeshes the leadscrew gear; a simple train has an idler on the middle stud.\n"
         "Changes names the places whose gear is taken off or put on since the row above.\n";
}

std::string PlanCutNote(const std::vector<ChartLine>& lines) {
  std::size_t cutRows = 0;
  std::size_t perRow = 0;
  for (const ChartLine& line : lines) {
    if (line.planSetUps == 0) continue;
    ++cutRows;
    perRow = line.planSetUps;
  }
  if (cutRows == 0) return "";
  return "The fewest-changes plan weighed only the " + std::to_string(perRow) +
         " set-ups of the smallest error on " + std::to_string(cutRows) +
         (cutRows == 1 ? " row that has" : " rows that have") + " more.\n";
}

std::string SharePercentText(double sharePercent) {
  // Rounded up, so that a share shown at the limit is never one the limit refuses.
  constexpr double kRoundingSlack = 1e-9;
  // Never "-0": a share is not below 0.
  return FixedPlacesText(std::max(0.0, std::ceil(sharePercent - kRoundingSlack)), 0);
}

std::string ShareText(double sharePercent) {
  return SharePercentText(sharePercent) + " %";
}

std::string LeadShareText(const ToleranceSettings& settings, char decimalSeparator) {
  std::string text = ExactNumber(settings.leadSharePercent);
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text + " %";
}

std::string KindName(const GearTrain& train) {
  return train.kind == TrainKind::kSimple     ? "simple"
         : train.kind == TrainKind::kCompound ? "compound"
                                              : "three-pair";
}

namespace {

constexpr double kMillimetresPerInchValue = 25.4;

// `value` with `decimals` places, "+" before a positive value when `signed` is set.
std::string Fixed(double value, int decimals, char decimalSeparator, bool withSign = false) {
  std::string text = FixedPlacesText(value, decimals);
  if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, text[0] == '-');
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return withSign && text[0] != '-' && value > 0 ? "+" + text : text;
}

// One more place below 10 mm and below 1 in, where a tenth is a large part of the length.
std::string LengthText(const ChartRow& row, double millimetres, char decimalSeparator) {
  if (row.unit == PitchUnit::kMillimetre) {
    return Fixed(millimetres, millimetres < 10 ? 2 : 1, decimalSeparator) + " mm";
  }
  const double inches = millimetres / kMillimetresPerInchValue;
  return Fixed(inches, inches < 1 ? 3 : 2, decimalSeparator) + " in";
}

std::string LongestText(const ChartRow& row, const NameFigure& figure, char decimalSeparator) {
  return figure.longestMm ? LengthText(row, *figure.longestMm, decimalSeparator) : "unlimited";
}

// The share and the mark, "68 % ✗", or "" where the name has no length judged.
std::string VerdictText(const NameFigure& figure) {
  if (!figure.engagementOk || !figure.sharePercent) return "";
  return ShareText(*figure.sharePercent) + (*figure.engagementOk ? " ✓" : " ✗");
}

// Whose figures a row of several judged names shows; an exact train's are every name's.
std::string WhoseText(const TrainTolerance& tolerance) {
  const bool exact = !tolerance.strictest.longestMm;
  return tolerance.names.size() > 1 && !exact ? " (" + tolerance.strictestName + ")" : "";
}

}  // namespace

std::string LeadErrorText(const ChartRow& row, const TrainTolerance& tolerance,
                          char decimalSeparator) {
  const double error = tolerance.relativePitchError;
  if (row.unit == PitchUnit::kMillimetre) {
    return Fixed(LeadErrorMicrometresPer25Mm(error), 1, decimalSeparator, true) + " µm/25 mm";
  }
  return Fixed(LeadErrorMicrometresPerInch(error), 1, decimalSeparator, true) + " µm/in (" +
         Fixed(LeadErrorThouPerInch(error), 2, decimalSeparator, true) + " thou)";
}

std::string EngagementText(const ChartRow& row, const TrainTolerance& tolerance,
                           char decimalSeparator) {
  if (!tolerance.judged) return "";
  const NameFigure& figure = tolerance.strictest;
  std::string text = LongestText(row, figure, decimalSeparator);
  const std::string verdict = VerdictText(figure);
  if (!verdict.empty()) text += ", " + verdict;
  return text + WhoseText(tolerance);
}

std::string EngagementMark(const ChartRow& row, const TrainTolerance& tolerance,
                           char decimalSeparator) {
  if (!tolerance.judged) return "";
  const NameFigure& figure = tolerance.strictest;
  const std::string verdict = VerdictText(figure);
  if (verdict.empty()) return LongestText(row, figure, decimalSeparator);
  // The narrow column keeps the nine common sets on three pages: the mark alone where the
  // share says nothing more, an exact train's and one beyond the whole tolerance.
  constexpr double kWholeTolerancePercent = 100;
  if (*figure.sharePercent == 0) return "✓";
  if (*figure.sharePercent > kWholeTolerancePercent) return "✗";
  return SharePercentText(*figure.sharePercent) + (*figure.engagementOk ? "✓" : "✗");
}

namespace {

std::string JudgedLength(const ToleranceSettings& settings, char decimalSeparator) {
  return settings.lengthMm
             ? "an engagement of " + LengthText({}, *settings.lengthMm, decimalSeparator)
             : "the normal length of engagement";
}

std::string JudgedClasses(const ToleranceSettings& settings) {
  return ToleranceClassName(settings.metric) + " (ISO 965-1) or " +
         ToleranceClassName(settings.unified) + " (ASME B1.1)";
}

}  // namespace

std::string ToleranceLegend(const ToleranceSettings& settings, char decimalSeparator) {
  const std::string length = JudgedLength(settings, decimalSeparator);
  return "Lead error: how much longer (+) or shorter the thread cut comes out than wanted, over\n"
         "25 mm (over an inch on inch rows); the window's error is relative to the TPI instead.\n"
         "Engagement: the longest thread whose lead error stays within the whole pitch-diameter\n"
         "tolerance (Td2) of " +
         JudgedClasses(settings) + ";\nthen the share of Td2 the lead error takes over " + length +
         ":\n✓ when at most " + LeadShareText(settings, decimalSeparator) +
         ", ✗ when more. The same Td2 must also take up the diameter\n"
         "the tool leaves and the flank angle error; the lead's share of it is a shop rule of\n"
         "thumb (half unless set), not a figure of either standard. A row of several threads\n"
         "shows the figures of the one whose share is largest, named; blank where none is "
         "judged.\n";
}

std::string EngagementMarkLegend(const ToleranceSettings& settings, char decimalSeparator) {
  std::string share = LeadShareText(settings, decimalSeparator);
  share.resize(share.size() - 2);  // the unit, said once
  return "LE: the percent of the pitch-diameter tolerance of " + JudgedClasses(settings) +
         " the lead error takes over " + JudgedLength(settings, decimalSeparator) + "; ✓ up to " +
         share +
         ", the rest left for the diameter and flank angle; ✓ alone: exact; ✗ alone: "
         "over 100; several threads: the largest.";
}

}  // namespace kestrova::chart
