#include "chart/plan_cost.h"

#include <cmath>

#include "chart/chart_texts.h"

namespace kestrova::chart {

namespace {

double LeadErrorSize(const ChartRow& row, const GearTrain& train) {
  return std::fabs(RelativePitchError(row.wantedTpi, train.tpi));
}

std::string Counted(long long count, const std::string& one, const std::string& many) {
  return std::to_string(count) + ' ' + (count == 1 || count == -1 ? one : many);
}

}  // namespace

std::optional<PlanCost> CostOfPlan(const std::vector<ChartLine>& lines) {
  std::optional<PlanCost> cost;
  double largest = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const ChartLine& line = lines[n];
    if (!line.unplanned) continue;
    if (!cost) cost = PlanCost{};
    cost->changes += PlaceCount(line.changes.front());
    cost->bestTrainChanges += PlaceCount(line.unplanned->changes);
    if (line.noTrainFits) continue;
    const double error = LeadErrorSize(line.row, line.trains.front());
    if (error > LeadErrorSize(line.row, line.unplanned->train)) ++cost->rowsLessExact;
    if (line.withinReach && error > largest) {
      largest = error;
      cost->largestLeadErrorLine = n;
    }
  }
  return cost;
}

std::string PlanCostRowName(const ChartRow& row, char decimalSeparator) {
  if (row.names.size() == 1) return row.names.front();
  std::string label = RowLabel(row, decimalSeparator);
  if (row.names.empty()) return label;
  return label + " (" + row.names.front() + " …)";
}

std::string PlanCostLine(const std::vector<ChartLine>& lines, char decimalSeparator) {
  const std::optional<PlanCost> cost = CostOfPlan(lines);
  if (!cost) return "";
  const int saved = cost->ChangesSaved();
  std::string text =
      "Fewest changes: " + (saved >= 0 ? Counted(saved, "change saved", "changes saved")
                                       : Counted(-saved, "change more", "changes more"));
  const auto less = static_cast<long long>(cost->rowsLessExact);
  text += "; " + Counted(less, "row cut less exactly than its best train",
                         "rows cut less exactly than their best train");
  if (cost->largestLeadErrorLine) {
    const ChartLine& line = lines[*cost->largestLeadErrorLine];
    text += "; largest lead error " +
            LeadErrorText(line.row, line.trainTolerances.front(), decimalSeparator) + " at " +
            PlanCostRowName(line.row, decimalSeparator);
  } else {
    text += "; every row within reach cut exact";
  }
  return text + ".";
}

}  // namespace kestrova::chart
