#include <algorithm>
#include <cstdio>

#include "chart/chart_formats.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/escapes.h"
#include "chart/gear_drawing.h"
#include "chart/html_layout.h"

namespace kestrova::chart {

namespace {

std::size_t NameCharacters(const ChartRow& row) {
  std::size_t characters = 0;
  for (const auto& name : row.names) characters += name.size() + 2;
  return characters;
}

std::string Millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2fmm", value);
  return text;
}

std::string Style() {
  const std::string line = Millimetres(kLineHeightMm);
  return "@page { margin: " + Millimetres(kPageMarginMm) +
         "; }\n"
         "* { box-sizing: border-box; }\n"
         "html, body { margin: 0; padding: 0; }\n"
         "body { font-family: 'DejaVu Sans', Arial, Helvetica, sans-serif; font-size: 8pt;"
         " color: #000; }\n"
         "header { height: " +
         Millimetres(kHeaderHeightMm) +
         "; overflow: hidden; border-bottom: 0.4mm solid #000; }\n"
         "header h1 { font-size: 14pt; margin: 0 0 1mm 0; }\n"
         "header p { margin: 0; line-height: " +
         line +
         "; }\n"
         ".row { display: flex; gap: 3mm; overflow: hidden; padding: " +
         Millimetres(kRowPaddingMm / 2) +
         " 0; border-bottom: 0.2mm solid #999;"
         " break-inside: avoid; page-break-inside: avoid; }\n"
         ".row svg { flex: none; width: 42mm; height: " +
         Millimetres(kDrawingHeightMm) +
         "; }\n"
         ".row svg circle { stroke: #000; stroke-width: 0.8; }\n"
         ".row svg .driven { fill: #dbe8f6; }\n"
         ".row svg .driver { fill: #f6e3c8; fill-opacity: 0.85; }\n"
         ".row svg .idler { fill: none; stroke-dasharray: 2 2; }\n"
         ".row svg text { font-size: 7px; text-anchor: middle; }\n"
         ".detail { flex: 1; min-width: 0; }\n"
         ".title { line-height: " +
         line +
         "; }\n"
         ".title b { font-size: 10pt; margin-right: 2mm; }\n"
         "table { border-collapse: collapse; }\n"
         "th, td { height: " +
         line + "; line-height: " + line +
         "; padding: 0 2mm 0 0; white-space: nowrap; text-align: left; }\n"
         "td.n { text-align: right; }\n"
         ".out { color: #b00; font-weight: bold; }\n";
}

void WriteHeader(std::ostream& out, const ChartDocument& document) {
  out << "<header><h1>Thread chart</h1>\n<p>Lathe: "
      << HtmlEscaped(LatheSummary(document.lathe, document.decimalSeparator)) << "</p>\n<p>"
      << HtmlEscaped(GearSummary(document.lathe)) << "</p>\n<p>Date: " << HtmlEscaped(document.date)
      << ". A and B are the driven gears, C and D the driver gears; a simple train uses A and"
         " D.</p></header>\n";
}

void WriteRow(std::ostream& out, const ChartLine& line, const ChartTable& table,
              std::size_t firstLine, std::int32_t largestTeeth, char separator) {
  const std::vector<std::string>& first = table.lines[firstLine];
  out << "<section class=\"row\" style=\"height: " << Millimetres(RowBlockHeightMm(line)) << "\">";
  if (!line.trains.empty()) out << GearTrainSvg(line.trains.front(), largestTeeth);
  out << "<div class=\"detail\"><div class=\"title\"><b>" << HtmlEscaped(first.front()) << "</b>"
      << HtmlEscaped(first.back()) << "</div>\n<table><tr>";
  // The row's label and names are in the title; the table shows the trains.
  for (std::size_t column = 1; column + 1 < table.header.size(); ++column) {
    out << "<th>" << HtmlEscaped(table.header[column]) << "</th>";
  }
  out << "</tr>\n";
  const std::size_t count = std::max<std::size_t>(line.trains.size(), 1);
  for (std::size_t n = firstLine; n < firstLine + count; ++n) {
    out << "<tr>";
    const auto& cells = table.lines[n];
    for (std::size_t column = 1; column + 1 < cells.size(); ++column) {
      const bool outOfReach = cells[column] == kOutOfReachText;
      // A compact mark for the engagement: the wall chart has no room for the length when
      // the normal one fits.
      const std::string cell =
          column == kEngagementColumn && !line.trains.empty()
              ? EngagementMark(line.row, line.trainTolerances[n - firstLine], separator)
              : cells[column];
      out << "<td"
          << (table.alignRight[column] ? " class=\"n\""
              : outOfReach             ? " class=\"out\""
                                       : "")
          << ">" << HtmlEscaped(cell) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table></div></section>\n";
}

}  // namespace

double RowBlockHeightMm(const ChartLine& line) {
  const std::size_t nameLines = std::max<std::size_t>(
      1, (NameCharacters(line.row) + kNameCharactersPerLine - 1) / kNameCharactersPerLine);
  const std::size_t trainLines = std::max<std::size_t>(line.trains.size(), 1);
  const double text = kLineHeightMm * static_cast<double>(nameLines + 1 + trainLines);
  return kRowPaddingMm + std::max(text, kDrawingHeightMm);
}

void WriteHtmlChart(std::ostream& out, const ChartDocument& document) {
  const ChartTable table = MakeChartTable(document);
  const std::vector<std::int32_t> gears = GearsOnHand(document.lathe);
  const std::int32_t largest = gears.empty() ? 1 : *std::max_element(gears.begin(), gears.end());
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Thread chart</title>\n<style>\n"
      << Style() << "</style>\n</head>\n<body>\n";
  WriteHeader(out, document);
  std::size_t firstLine = 0;
  for (const ChartLine& line : document.lines) {
    WriteRow(out, line, table, firstLine, largest, document.decimalSeparator);
    firstLine += std::max<std::size_t>(line.trains.size(), 1);
  }
  out << "</body>\n</html>\n";
}

}  // namespace kestrova::chart
