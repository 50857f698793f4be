#include "chart/csv_record.h"

namespace kestrova::chart {

std::optional<std::vector<std::string>> CsvRecord(std::string_view line) {
  std::vector<std::string> fields(1);
  std::size_t at = 0;
  while (at < line.size()) {
    std::string& field = fields.back();
    if (line[at] == '"' && field.empty()) {
      // A quoted field, up to its closing quote.
      for (++at;; ++at) {
        if (at == line.size()) return std::nullopt;
        if (line[at] != '"') {
          field += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          break;
        }
      }
      ++at;
      if (at < line.size() && line[at] != ',') return std::nullopt;
    }
    if (at == line.size()) break;
    if (line[at] == ',') {
      fields.emplace_back();
    } else {
      field += line[at];
    }
    ++at;
  }
  return fields;
}

}  // namespace kestrova::chart
