#include "chart/chart_formats.h"

namespace kestrova::chart {

std::optional<ChartFormat> ChartFormatNamed(std::string_view name) {
  if (name == "text") return ChartFormat::kText;
  if (name == "csv") return ChartFormat::kCsv;
  if (name == "json") return ChartFormat::kJson;
  if (name == "markdown") return ChartFormat::kMarkdown;
  if (name == "html") return ChartFormat::kHtml;
  return std::nullopt;
}

void WriteChart(std::ostream& out, const ChartDocument& document, ChartFormat format) {
  switch (format) {
    case ChartFormat::kText:
      return WriteTextChart(out, document);
    case ChartFormat::kCsv:
      return WriteCsvChart(out, document);
    case ChartFormat::kJson:
      return WriteJsonChart(out, document);
    case ChartFormat::kMarkdown:
      return WriteMarkdownChart(out, document);
    case ChartFormat::kHtml:
      return WriteHtmlChart(out, document);
  }
}

}  // namespace kestrova::chart
