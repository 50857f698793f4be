#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_builder.h"

namespace kestrova::chart {

// What the fewest-changes plan gave up against each row's best train.
struct PlanCost {
  int changes = 0;           // places changed over the chart with the plan's set-ups
  int bestTrainChanges = 0;  // and with each row's best train
  // Rows whose set-up cuts a lead further from the wanted one than their best train does.
  std::size_t rowsLessExact = 0;
  // The row within reach whose set-up has the largest lead error; none where no row within
  // reach has any.
  std::optional<std::size_t> largestLeadErrorLine;

  int ChangesSaved() const { return bestTrainChanges - changes; }
};

// None for a chart built without the plan.
std::optional<PlanCost> CostOfPlan(const std::vector<ChartLine>& lines);

// The cost in one line, for the foot of the text, Markdown and HTML charts: "Fewest
// changes: 15 changes saved; 19 rows cut less exactly than their best train; largest lead
// error -195.3 µm/25 mm at M10." ("every row within reach cut exact" where none has a
// lead error); "" for a chart built without the plan.
std::string PlanCostLine(const std::vector<ChartLine>& lines, char decimalSeparator);

// The line's row as the cost names it: its one name, or its pitch and first name.
std::string PlanCostRowName(const ChartRow& row, char decimalSeparator);

}  // namespace kestrova::chart
