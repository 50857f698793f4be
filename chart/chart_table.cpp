#include "chart/chart_table.h"

#include <algorithm>

#include "chart/chart_columns.h"

namespace kestrova::chart {

ChartTable MakeChartTable(const ChartDocument& document) {
  std::vector<const ChartColumn*> shown;
  for (const ChartColumn& column : ChartColumns()) {
    if (ColumnShown(column, document)) shown.push_back(&column);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const ChartColumn* left, const ChartColumn* right) {
                     return left->textPlace < right->textPlace;
                   });
  ChartTable table;
  for (const ChartColumn* column : shown) {
    if (column->text == ReachColumnText) table.reachColumn = table.header.size();
    table.header.emplace_back(column->header);
    table.alignRight.push_back(column->alignRight);
  }
  const auto addLine = [&](const ChartLine& line, std::size_t n, bool outOfReach) {
    std::vector<std::string> cells;
    cells.reserve(shown.size());
    const ColumnCell cell{document, line, n};
    for (const ChartColumn* column : shown) cells.push_back(column->text(cell));
    table.lines.push_back(std::move(cells));
    table.outOfReach.push_back(outOfReach);
  };
  for (const ChartLine& line : document.lines) {
    if (line.trains.empty()) addLine(line, 0, true);
    for (std::size_t n = 0; n < line.trains.size(); ++n) addLine(line, n, !line.within[n]);
  }
  return table;
}

}  // namespace kestrova::chart
