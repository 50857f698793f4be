#pragma once

#include <string>

namespace kestrova::chart {

// A CSV field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a comma, a
// quote or a line break.
std::string CsvField(const std::string& text);

// Text for HTML content or a quoted attribute.
std::string HtmlEscaped(const std::string& text);

// A markdown table cell's text, with the characters that would end the cell escaped.
std::string MarkdownCell(const std::string& text);

}  // namespace kestrova::chart
