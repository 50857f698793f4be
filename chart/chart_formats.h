#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_document.h"

namespace kestrova::chart {

enum class ChartFormat { kText, kCsv, kJson, kMarkdown, kHtml };

// "text", "csv", "json", "markdown" or "html".
std::optional<ChartFormat> ChartFormatNamed(std::string_view name);

// Writes the chart in the format. Throws the window's EMathError where a shown value
// cannot be computed; write into a buffer first when nothing may go out on failure.
void WriteChart(std::ostream& out, const ChartDocument& document, ChartFormat format);

// The CSV export's records as fields, its header first: what a table of the chart shows.
using CsvRecords = std::vector<std::vector<std::string>>;
CsvRecords ChartCsvRecords(const ChartDocument& document);

void WriteTextChart(std::ostream& out, const ChartDocument& document);
void WriteCsvChart(std::ostream& out, const ChartDocument& document);
void WriteJsonChart(std::ostream& out, const ChartDocument& document);
void WriteMarkdownChart(std::ostream& out, const ChartDocument& document);
void WriteHtmlChart(std::ostream& out, const ChartDocument& document);

}  // namespace kestrova::chart
