#include <algorithm>

#include "chart/chart_columns.h"
#include "chart/chart_formats.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/plan_cost.h"

namespace kestrova::chart {

namespace {

// Columns line up by characters, not bytes: the marks and "µ" take two or three bytes.
std::size_t Characters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void WriteAlignedLine(std::ostream& out, const std::vector<std::string>& cells,
                      const std::vector<std::size_t>& widths, const std::vector<bool>& right) {
  std::string line;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    if (column > 0) line += "  ";
    const std::string pad(widths[column] - Characters(cells[column]), ' ');
    line += right[column] ? pad + cells[column] : cells[column] + pad;
  }
  line.erase(line.find_last_not_of(' ') + 1);
  out << line << '\n';
}

}  // namespace

void WriteTextChart(std::ostream& out, const ChartDocument& document) {
  const char separator = document.decimalSeparator;
  out << "Thread chart: " << LatheSummary(document.lathe, separator) << '\n'
      << GearSummary(document.lathe) << '\n'
      << GearColumnsLegend(Shows(ShownWith::kThreePairs, document))
      << ToleranceLegend(document.tolerance, separator) << PlanCutNote(document.lines) << '\n';
  const ChartTable table = MakeChartTable(document);
  std::vector<std::size_t> widths;
  for (const std::string& title : table.header) widths.push_back(Characters(title));
  for (const auto& cells : table.lines) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      widths[column] = std::max(widths[column], Characters(cells[column]));
    }
  }
  WriteAlignedLine(out, table.header, widths, table.alignRight);
  for (const auto& cells : table.lines) WriteAlignedLine(out, cells, widths, table.alignRight);
  if (const std::string cost = PlanCostLine(document.lines, separator); !cost.empty()) {
    out << '\n' << cost << '\n';
  }
}

}  // namespace kestrova::chart
