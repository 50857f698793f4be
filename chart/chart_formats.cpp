#include "chart/chart_formats.h"

#include <array>

namespace kestrova::chart {

namespace {

// The window saves the text chart as a printout, not an export.
constexpr std::array<ChartFormatEntry, 5> kFormats{{
    {ChartFormat::kText, "text", "txt", nullptr, WriteTextChart},
    {ChartFormat::kCsv, "csv", "csv", "CSV (*.csv)", WriteCsvChart},
    {ChartFormat::kJson, "json", "json", "JSON (*.json)", WriteJsonChart},
    {ChartFormat::kMarkdown, "markdown", "md", "Markdown (*.md)", WriteMarkdownChart},
    {ChartFormat::kHtml, "html", "html", "HTML (*.html)", WriteHtmlChart},
}};

}  // namespace

std::span<const ChartFormatEntry> ChartFormats() {
  return kFormats;
}

std::optional<ChartFormat> ChartFormatNamed(std::string_view name) {
  for (const ChartFormatEntry& entry : kFormats) {
    if (name == entry.name) return entry.format;
  }
  return std::nullopt;
}

std::string ChartFormatNames() {
  std::string names;
  for (std::size_t n = 0; n < kFormats.size(); ++n) {
    if (n > 0) names += n + 1 == kFormats.size() ? " or " : ", ";
    names += kFormats[n].name;
  }
  return names;
}

void WriteChart(std::ostream& out, const ChartDocument& document, ChartFormat format) {
  for (const ChartFormatEntry& entry : kFormats) {
    if (entry.format == format) return entry.write(out, document);
  }
}

}  // namespace kestrova::chart
