#include "chart/chart_columns.h"
#include "chart/chart_formats.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/escapes.h"
#include "chart/plan_cost.h"

namespace kestrova::chart {

namespace {

void WriteRow(std::ostream& out, const std::vector<std::string>& cells) {
  out << '|';
  for (const std::string& cell : cells) out << ' ' << MarkdownCell(cell) << " |";
  out << '\n';
}

}  // namespace

void WriteMarkdownChart(std::ostream& out, const ChartDocument& document) {
  out << "# Thread chart\n\n"
      << MarkdownCell(LatheSummary(document.lathe, document.decimalSeparator)) << "; "
      << GearSummary(document.lathe) << ".\n\n"
      << GearColumnsLegend(Shows(ShownWith::kThreePairs, document))
      << ToleranceLegend(document.tolerance, document.decimalSeparator)
      << PlanCutNote(document.lines) << '\n';
  const ChartTable table = MakeChartTable(document);
  WriteRow(out, table.header);
  out << '|';
  for (const bool right : table.alignRight) out << (right ? " ---: |" : " --- |");
  out << '\n';
  for (const auto& cells : table.lines) WriteRow(out, cells);
  const std::string cost = PlanCostLine(document.lines, document.decimalSeparator);
  if (!cost.empty()) out << '\n' << MarkdownCell(cost) << '\n';
}

}  // namespace kestrova::chart
