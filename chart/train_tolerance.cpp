#include "chart/train_tolerance.h"

#include <algorithm>

#include "chart/chart_texts.h"
#include "chart/thread_catalogue.h"

namespace kestrova::chart {

namespace {

constexpr double kMillimetresPerInchValue = 25.4;

std::optional<NamedTolerance> Judged(const std::string& name, const ChartRow& row,
                                     const ToleranceSettings& settings) {
  // Rows carry the catalogue's own names.
  const std::optional<CatalogueMatch> entry = CatalogueThreadNamed(name);
  if (!entry) return std::nullopt;
  const bool inches = entry->set->unit == PitchUnit::kThreadsPerInch;
  const double diameter = entry->thread->diameter;
  NamedTolerance judged;
  judged.name = name;
  judged.flankAngleDegrees = ThreadAngleDegrees(entry->set->family);
  judged.diameterMm = inches ? diameter * kMillimetresPerInchValue : diameter;
  switch (entry->set->family) {
    case ThreadFamily::kIsoMetric: {
      judged.toleranceClass = settings.metric;
      const double pitch = RowPitchMillimetres(row);
      const std::optional<double> micrometres =
          IsoPitchDiameterTolerance(judged.diameterMm, pitch, settings.metric);
      if (!micrometres) return std::nullopt;
      judged.pitchDiameterToleranceMm = *micrometres / 1000;
      if (const auto normal = IsoNormalEngagement(judged.diameterMm, pitch)) {
        judged.engagementMm = normal->upTo;
      }
      break;
    }
    case ThreadFamily::kUnified:
      judged.toleranceClass = settings.unified;
      judged.pitchDiameterToleranceMm =
          UnifiedPitchDiameterTolerance(diameter, row.wantedTpi, settings.unified) *
          kMillimetresPerInchValue;
      judged.engagementMm = UnifiedNormalEngagement(diameter) * kMillimetresPerInchValue;
      break;
    default:
      // No tolerance of these forms is judged here: a lead error only.
      return std::nullopt;
  }
  if (settings.lengthMm) judged.engagementMm = settings.lengthMm;
  return judged;
}

}  // namespace

std::vector<NamedTolerance> RowTolerances(const ChartRow& row, const ToleranceSettings& settings) {
  std::vector<NamedTolerance> tolerances;
  for (const std::string& name : row.names) {
    if (auto judged = Judged(name, row, settings)) tolerances.push_back(std::move(*judged));
  }
  return tolerances;
}

TrainTolerance JudgeTrain(double wantedTpi, double cutTpi,
                          const std::vector<NamedTolerance>& tolerances) {
  TrainTolerance result;
  result.relativePitchError = RelativePitchError(wantedTpi, cutTpi);
  result.judged = !tolerances.empty();
  for (const NamedTolerance& named : tolerances) {
    NameFigure figure;
    figure.longestMm = LongestEngagement(result.relativePitchError, named.pitchDiameterToleranceMm,
                                         named.flankAngleDegrees);
    if (named.engagementMm)
      figure.engagementOk = !figure.longestMm || *named.engagementMm <= *figure.longestMm;
    if (figure.longestMm &&
        (!result.strictest.longestMm || *figure.longestMm < *result.strictest.longestMm)) {
      result.strictest.longestMm = figure.longestMm;
    }
    if (figure.engagementOk) {
      result.strictest.engagementOk =
          result.strictest.engagementOk.value_or(true) && *figure.engagementOk;
    }
    result.names.push_back(figure);
  }
  return result;
}

std::optional<double> MaxPitchErrorWithin(const std::vector<NamedTolerance>& tolerances) {
  std::optional<double> bound;
  for (const NamedTolerance& named : tolerances) {
    if (!named.engagementMm) continue;
    const double error = named.pitchDiameterToleranceMm /
                         DiametralEquivalent(*named.engagementMm, named.flankAngleDegrees);
    bound = std::min(bound.value_or(error), error);
  }
  return bound;
}

double LeadErrorMicrometresPer25Mm(double relativePitchError) {
  return LeadError(relativePitchError, 25) * 1000;
}

double LeadErrorMicrometresPerInch(double relativePitchError) {
  return LeadError(relativePitchError, kMillimetresPerInchValue) * 1000;
}

double LeadErrorThouPerInch(double relativePitchError) {
  return LeadError(relativePitchError, 1) * 1000;
}

}  // namespace kestrova::chart
