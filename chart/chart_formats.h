#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_document.h"

namespace kestrova::chart {

enum class ChartFormat { kText, kCsv, kJson, kMarkdown, kHtml };

// A format as the command line names it, the file suffix it is saved under, the save
// dialog's name filter (nullptr where the window does not offer it) and its writer.
struct ChartFormatEntry {
  ChartFormat format;
  const char* name;
  const char* suffix;
  const char* filter;
  void (*write)(std::ostream& out, const ChartDocument& document);
};

// Every format, text first: the command line's default.
std::span<const ChartFormatEntry> ChartFormats();

// "text", "csv", "json", "markdown" or "html".
std::optional<ChartFormat> ChartFormatNamed(std::string_view name);

// The names as a sentence lists them: "text, csv, json, markdown or html".
std::string ChartFormatNames();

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
