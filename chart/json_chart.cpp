#include <nlohmann/json.hpp>

#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/lever_column.h"
#include "chart/multi_start.h"
#include "chart/plan_cost.h"

namespace kestrova::chart {

namespace {

using nlohmann::ordered_json;

ordered_json TeethOrNull(std::int32_t teeth) {
  return teeth == 0 ? ordered_json(nullptr) : ordered_json(teeth);
}

ordered_json LatheJson(const Lathe& lathe) {
  return {{"leadscrew", lathe.leadscrew},
          {"leadscrew_unit", lathe.metricLeadscrew ? "mm" : "tpi"},
          {"kludge_factor", lathe.kludgeFactor},
          {"lead_tpi", lathe.leadTpi},
          {"max_error_percent", lathe.maxErrorPercent},
          {"gears", GearsOnHand(lathe)}};
}

// A length within tolerance: mm, "unlimited" for an exact train.
ordered_json LongestJson(const NameFigure& figure) {
  return figure.longestMm ? ordered_json(*figure.longestMm) : ordered_json("unlimited");
}

ordered_json OkJson(const NameFigure& figure) {
  return figure.engagementOk ? ordered_json(*figure.engagementOk) : ordered_json(nullptr);
}

ordered_json ShareJson(const NameFigure& figure) {
  return figure.sharePercent ? ordered_json(*figure.sharePercent) : ordered_json(nullptr);
}

// The lead error, and what it means for the row and for each name a tolerance judges.
void AddTolerance(ordered_json& train, const ChartLine& line, std::size_t n) {
  const TrainTolerance& tolerance = line.trainTolerances[n];
  const double error = tolerance.relativePitchError;
  train["lead_error_um_per_25mm"] = LeadErrorMicrometresPer25Mm(error);
  if (line.row.unit == PitchUnit::kThreadsPerInch) {
    train["lead_error_um_per_inch"] = LeadErrorMicrometresPerInch(error);
    train["lead_error_thou_per_inch"] = LeadErrorThouPerInch(error);
  }
  train["longest_engagement_mm"] =
      tolerance.judged ? LongestJson(tolerance.strictest) : ordered_json(nullptr);
  train["normal_engagement_ok"] = OkJson(tolerance.strictest);
  train["td2_share_percent"] = ShareJson(tolerance.strictest);
  train["strictest_name"] =
      tolerance.judged ? ordered_json(tolerance.strictestName) : ordered_json(nullptr);
  ordered_json names = ordered_json::array();
  for (std::size_t k = 0; k < line.tolerances.size(); ++k) {
    const NamedTolerance& named = line.tolerances[k];
    names.push_back({{"name", named.name},
                     {"class", ToleranceClassName(named.toleranceClass)},
                     {"pitch_diameter_tolerance_mm", named.pitchDiameterToleranceMm},
                     {"engagement_mm", named.engagementMm ? ordered_json(*named.engagementMm)
                                                          : ordered_json(nullptr)},
                     {"longest_engagement_mm", LongestJson(tolerance.names[k])},
                     {"normal_engagement_ok", OkJson(tolerance.names[k])},
                     {"td2_share_percent", ShareJson(tolerance.names[k])}});
  }
  train["tolerances"] = std::move(names);
}

// A train by shaft, and with geometry the centre distances and whether it fits.
void AddShaftFields(ordered_json& json, const ChartLine& line, std::size_t n) {
  const ShaftSetup& setup = line.setups[n];
  const bool measured = !line.fits.empty();
  json["stud"] = TeethOrNull(setup.stud);
  json["middle_in"] = TeethOrNull(setup.middleIn);
  json["middle_out"] = TeethOrNull(setup.middleOut);
  json["idler"] = TeethOrNull(setup.idler);
  json["leadscrew"] = TeethOrNull(setup.leadscrew);
  json["stud_to_middle_mm"] = measured ? ordered_json(line.fits[n].studToMiddle) : nullptr;
  json["middle_to_leadscrew_mm"] =
      measured ? ordered_json(line.fits[n].middleToLeadscrew) : nullptr;
  json["fits"] = measured ? ordered_json(line.fits[n].Fits()) : nullptr;
  json["fit_rule"] =
      measured && !line.fits[n].Fits() ? ordered_json(FitText(line.fits[n])) : nullptr;
}

// The places changed, then the levers moved, by name.
ordered_json Changes(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  ordered_json changes = PlaceNameList(line.changes[n]);
  for (const std::string& name : MovedLeverNames(document, line, n)) changes.push_back(name);
  return changes;
}

ordered_json TrainJson(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  const GearTrain& train = line.trains[n];
  ordered_json json = {{"rank", n + 1},
                       {"kind", KindName(train)},
                       {"driven_a", TeethOrNull(train.drivenA)},
                       {"driven_b", TeethOrNull(train.drivenB)},
                       {"driver_c", TeethOrNull(train.driverC)},
                       {"driver_d", TeethOrNull(train.driverD)},
                       {"cut_tpi", train.tpi},
                       {"cut_pitch_mm", PitchMillimetres(train.tpi)},
                       {"error_percent", train.errorPercent},
                       {"error_text", ErrorText(train, '.')},
                       {"within", static_cast<bool>(line.within[n])},
                       {"changes", Changes(document, line, n)}};
  AddShaftFields(json, line, n);
  AddTolerance(json, line, n);
  json["dial"] = DialColumnText(document, line, n);
  json["indexing"] = IndexingText(line.row, line.setups[n].stud, document.kludgeText, '.');
  json["gearbox"] = LeversText(document, line, n);
  json["gearbox_ratio"] = LeversRatioText(document, line, n);
  return json;
}

ordered_json ToleranceJson(const ToleranceSettings& settings) {
  return {
      {"metric_class", ToleranceClassName(settings.metric)},
      {"unified_class", ToleranceClassName(settings.unified)},
      {"length_mm", settings.lengthMm ? ordered_json(*settings.lengthMm) : ordered_json(nullptr)},
      {"within_tolerance", settings.within},
      {"lead_share_percent", settings.leadSharePercent}};
}

// What the fewest-changes plan gave up, as PlanCostLine says it; null without the plan.
ordered_json PlanJson(const std::vector<ChartLine>& lines) {
  const std::optional<PlanCost> cost = CostOfPlan(lines);
  if (!cost) return nullptr;
  ordered_json largest = nullptr;
  if (cost->largestLeadErrorLine) {
    const ChartLine& line = lines[*cost->largestLeadErrorLine];
    const double error = line.trainTolerances.front().relativePitchError;
    largest = {{"label", RowLabel(line.row, '.')},
               {"names", line.row.names},
               {"lead_error_um_per_25mm", LeadErrorMicrometresPer25Mm(error)}};
    if (line.row.unit == PitchUnit::kThreadsPerInch) {
      largest["lead_error_um_per_inch"] = LeadErrorMicrometresPerInch(error);
      largest["lead_error_thou_per_inch"] = LeadErrorThouPerInch(error);
    }
  }
  return {{"changes", cost->changes},
          {"best_train_changes", cost->bestTrainChanges},
          {"changes_saved", cost->ChangesSaved()},
          {"rows_less_exact", cost->rowsLessExact},
          {"largest_lead_error", std::move(largest)}};
}

}  // namespace

void WriteJsonChart(std::ostream& out, const ChartDocument& document) {
  ordered_json rows = ordered_json::array();
  for (const ChartLine& line : document.lines) {
    ordered_json trains = ordered_json::array();
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      trains.push_back(TrainJson(document, line, n));
    }
    rows.push_back(
        {{"unit", line.row.unit == PitchUnit::kMillimetre ? "mm" : "tpi"},
         {"pitch_mm", RowPitchMillimetres(line.row)},
         {"tpi", WantedTpi(line.row.unit, line.row.entered)},
         {"starts", line.row.starts},
         {"lead_mm", line.row.starts > 1 ? line.row.leadMm : RowPitchMillimetres(line.row)},
         {"label", RowLabel(line.row, '.')},
         {"names", line.row.names},
         {"within", line.withinReach},
         {"no_train_fits", line.noTrainFits},
         {"plan_set_ups",
          line.planSetUps == 0 ? ordered_json(nullptr) : ordered_json(line.planSetUps)},
         {"trains", std::move(trains)}});
  }
  const ordered_json chart = {{"lathe", LatheJson(document.lathe)},
                              {"alternatives", document.alternatives},
                              {"tolerance", ToleranceJson(document.tolerance)},
                              {"rows", std::move(rows)},
                              {"plan", PlanJson(document.lines)}};
  out << chart.dump(2) << '\n';
}

}  // namespace kestrova::chart
