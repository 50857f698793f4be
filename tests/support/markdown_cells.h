#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::testing {

// The cells of each line of a Markdown table, the header's included, the rule line not.
inline std::vector<std::vector<std::string>> MarkdownLines(const std::string& markdown) {
  std::istringstream in(markdown);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("| ") || line.starts_with("| ---")) continue;
    std::vector<std::string> cells;
    for (std::size_t start = 1, bar; (bar = line.find(" |", start)) != std::string::npos;
         start = bar + 2) {
      cells.push_back(line.substr(start + 1, bar - start - 1));
    }
    lines.push_back(std::move(cells));
  }
  return lines;
}

}  // namespace kestrova::testing
