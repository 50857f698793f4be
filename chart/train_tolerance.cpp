#include "chart/train_tolerance.h"

#include <algorithm>
#include <cmath>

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
      // The thread's own TPI: a multi-start row's wanted TPI is its lead's.
      judged.pitchDiameterToleranceMm =
          UnifiedPitchDiameterTolerance(diameter, row.entered, settings.unified) *
          kMillimetresPerInchValue;
      judged.engagementMm = UnifiedNormalEngagement(diameter) * kMillimetresPerInchValue;
      break;
    default:
      // No tolerance of these forms is judged here: a lead error only.
      return std::nullopt;
  }
  if (settings.lengthMm) judged.engagementMm = settings.lengthMm;
  judged.leadSharePercent = settings.leadSharePercent;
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

std::optional<double> Td2SharePercent(double relativePitchError, const NamedTolerance& named) {
  if (!named.engagementMm) return std::nullopt;
  return DiametralEquivalent(LeadError(relativePitchError, *named.engagementMm),
                             named.flankAngleDegrees) /
         named.pitchDiameterToleranceMm * 100;
}

std::optional<double> MaxPitchErrorWithin(const NamedTolerance& named) {
  if (!named.engagementMm) return std::nullopt;
  return named.pitchDiameterToleranceMm * named.leadSharePercent / 100 /
         DiametralEquivalent(*named.engagementMm, named.flankAngleDegrees);
}

// Decided on the pitch error rather than the share, so that the bound --within-tolerance
// searches by and the mark a chart shows never part by a rounding.
std::optional<bool> KeepsClass(double relativePitchError, const NamedTolerance& named) {
  const std::optional<double> bound = MaxPitchErrorWithin(named);
  if (!bound) return std::nullopt;
  return std::fabs(relativePitchError) <= *bound;
}

TrainTolerance JudgeTrain(double wantedTpi, double cutTpi,
                          const std::vector<NamedTolerance>& tolerances) {
  TrainTolerance result;
  result.relativePitchError = RelativePitchError(wantedTpi, cutTpi);
  result.judged = !tolerances.empty();
  std::optional<double> largestShare;
  std::optional<bool> everyOk;
  std::size_t strictest = 0;
  for (std::size_t k = 0; k < tolerances.size(); ++k) {
    const NamedTolerance& named = tolerances[k];
    NameFigure figure;
    figure.longestMm = LongestEngagement(result.relativePitchError, named.pitchDiameterToleranceMm,
                                         named.flankAngleDegrees);
    figure.sharePercent = Td2SharePercent(result.relativePitchError, named);
    figure.engagementOk = KeepsClass(result.relativePitchError, named);
    if (figure.sharePercent && (!largestShare || *figure.sharePercent > *largestShare)) {
      largestShare = figure.sharePercent;
      strictest = k;
    }
    if (figure.engagementOk) everyOk = everyOk.value_or(true) && *figure.engagementOk;
    result.names.push_back(figure);
  }
  if (result.judged) {
    result.strictestName = tolerances[strictest].name;
    result.strictest = result.names[strictest];
    result.strictest.engagementOk = everyOk;
  }
  return result;
}

std::optional<double> MaxPitchErrorWithin(const std::vector<NamedTolerance>& tolerances) {
  std::optional<double> bound;
  for (const NamedTolerance& named : tolerances) {
    const std::optional<double> error = MaxPitchErrorWithin(named);
    if (error) bound = std::min(bound.value_or(*error), *error);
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
