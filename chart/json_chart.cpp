/*
 * Writes the chart as one JSON object: the lathe, the tolerance settings, the rows with their
 * trains, and the plan's cost. WriteJsonChart fetches the columns once, and TrainJson lets each
 * column write its own fields for each train, so a new train field belongs with the columns rather
 * than here. Keys come out in the order written, which ordered_json keeps. A missing length, plan
 * or plan set-up count is written as null, so its key stays.
 */
#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

#include "chart/chart_columns.h"
#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/plan_cost.h"

namespace kestrova::chart {

namespace {

using nlohmann::ordered_json;

ordered_json LatheJson(const Lathe& lathe) {
  // A braced list of pairs that each begin with a string becomes an object, not an array. The
  // leadscrew is in the unit named after it, while lead_tpi is in threads per inch for both units.
  return {{"leadscrew", lathe.leadscrew},
          {"leadscrew_unit", lathe.metricLeadscrew ? "mm" : "tpi"},
          {"kludge_factor", lathe.kludgeFactor},
          {"lead_tpi", lathe.leadTpi},
          {"max_error_percent", lathe.maxErrorPercent},
          {"gears", GearsOnHand(lathe)}};
}

ordered_json TrainJson(const ChartDocument& document, const ChartLine& line, std::size_t n,
                       const std::vector<const ChartColumn*>& columns) {
  // Starts as an object, so a train that no column writes to gives an empty object and not null.
  ordered_json json = ordered_json::object();
  for (const ChartColumn* column : columns) {
    if (column->json != nullptr) column->json(json, {document, line, n}, *column);
  }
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
  // The cost gives an index into these same lines; without one the largest error stays null.
  if (cost->largestLeadErrorLine) {
    const ChartLine& line = lines[*cost->largestLeadErrorLine];
    const double error = line.trainTolerances.front().relativePitchError;
    largest = {{"label", RowLabel(line.row, '.')},
               {"names", line.row.names},
               {"lead_error_um_per_25mm", LeadErrorMicrometresPer25Mm(error)}};
    // Rows in mm get only the figure per 25 mm; rows in threads per inch get the inch figures as
    // well.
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
  const std::vector<const ChartColumn*> columns = FieldColumns(document);
  ordered_json rows = ordered_json::array();
  for (const ChartLine& line : document.lines) {
    ordered_json trains = ordered_json::array();
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      trains.push_back(TrainJson(document, line, n, columns));
    }
    // Labels are asked for with a point whatever the document's decimal separator. With one start
    // the lead is the pitch itself, and leadMm is read only for more. A plan set-up count of 0
    // stands for none and becomes null.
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
