#include "chart/csv_record.h"

namespace kestrova::chart {

std::optional<std::vector<std::string>> CsvRecord(std::string_view line) {
  std::vector<std::string> fields(1);
  std::size_t at = 0;
  while (at < line.size()) {
    std::string& field = fields.back();
    // A quoted field, up to its closing quote; spaces around the quotes, as a hand types
    // them after a comma, are dropped.
    if (line[at] == '"' && field.find_first_not_of(' ') == std::string::npos) {
      field.clear();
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
      while (at < line.size() && line[at] == ' ') ++at;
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
