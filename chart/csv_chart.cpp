#include <cstddef>
#include <span>
#include <vector>

#include "chart/chart_columns.h"
#include "chart/chart_formats.h"
#include "chart/escapes.h"

namespace kestrova::chart {

CsvRecords ChartCsvRecords(const ChartDocument& document) {
  CsvRecords out;
  const std::vector<const ChartColumn*> columns = FieldColumns(document);
  std::vector<std::string>& header = out.emplace_back();
  for (const ChartColumn* column : columns) {
    header.insert(header.end(), column->fields.begin(), column->fields.end());
  }
  const auto addRecord = [&](const ChartLine& line, std::size_t n) {
    std::vector<std::string> fields;
    fields.reserve(out.front().size());
    const ColumnCell cell{document, line, n};
    for (const ChartColumn* column : columns) {
      const std::vector<std::string> values = column->csv(cell);
      fields.insert(fields.end(), values.begin(), values.end());
    }
    out.push_back(std::move(fields));
  };
  for (const ChartLine& line : document.lines) {
    if (line.trains.empty()) addRecord(line, 0);
    for (std::size_t n = 0; n < line.trains.size(); ++n) addRecord(line, n);
  }
  return out;
}

void WriteCsvChart(std::ostream& out, const ChartDocument& document) {
  for (const std::vector<std::string>& fields : ChartCsvRecords(document)) {
    for (std::size_t n = 0; n < fields.size(); ++n) {
      if (n > 0) out << ',';
      out << CsvField(fields[n]);
    }
    out << "\r\n";
  }
}

}  // namespace kestrova::chart
