/*
 * Writes the chart as one HTML page with its styles and drawings inside it. WriteHtmlChart first
 * has the whole table made as a WallChart, then streams the head, title, notes, header row, body
 * rows and, when there is one, the plan's cost. The classes that CellStart puts on the cells pick
 * up the rules Style writes, so the two must change together. Text is escaped before tags are
 * added around it, since the other order would escape the tags.
 */
#include <string>

#include "chart/chart_formats.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/escapes.h"
#include "chart/fixed_number.h"
#include "chart/gear_drawing.h"
#include "chart/html_layout.h"
#include "chart/plan_cost.h"
#include "chart/wall_chart.h"

namespace kestrova::chart {

namespace {

std::string Mm(double value) {
  return FixedNumber(value, 2) + "mm";
}

std::string Style() {
  // CSS order is top, right, bottom, left: 0.25 mm above and below, and the 1 mm gap on the right
  // only, so columns stand 1 mm apart and not 2.
  const std::string padding =
      Mm(kCellPaddingMm) + " " + Mm(kColumnGapMm) + " " + Mm(kCellPaddingMm) + " 0";
  // The header group repeats the headings on each printed page, and rows are kept from splitting
  // across pages. The names column asks for the full width, which squeezes the others to their
  // unwrapped text, and it alone among the columns may wrap.
  return "@page { margin: " + Mm(kPageMarginMm) +
         "; }\n"
         "html, body { margin: 0; padding: 0; }\n"
         "body { font-family: 'DejaVu Sans', Arial, Helvetica, sans-serif; font-size: " +
         FixedNumber(kTextPoints, 0) + "pt; line-height: " + Mm(kLineHeightMm) +
         "; color: #000; }\n"
         "h1 { font-size: " +
         FixedNumber(kTitlePoints, 0) +
         "pt; line-height: 1.3; margin: 0; }\n"
         "p { margin: 0 0 1mm 0; }\n"
         "table { border-collapse: collapse; width: 100%; }\n"
         "thead { display: table-header-group; }\n"
         "tr { break-inside: avoid; page-break-inside: avoid; }\n"
         "th, td { text-align: left; vertical-align: top; white-space: nowrap; padding: " +
         padding +
         "; }\n"
         "th { border-bottom: 0.3mm solid #000; vertical-align: bottom; }\n"
         "td { border-bottom: 0.2mm solid #bbb; }\n"
         "td.names { white-space: normal; width: 100%; }\n"
         ".n { text-align: right; }\n"
         ".date { white-space: nowrap; }\n"
         ".big { font-size: " +
         FixedNumber(kLargeTextPoints, 0) +
         "pt; }\n"
         ".out { color: " +
         kOutOfReachColour +
         "; font-weight: bold; }\n"
         // The drawings carry their own styles, which the window's painter shares.
         "svg { display: block; }\n";
}

// The cell's lines; those flagged out of reach stand out.
std::string CellText(const std::vector<std::string>& lines, const std::vector<bool>& outOfReach) {
  std::string text;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n > 0) text += "<br>";
    // The flags may be fewer than the lines; a line past their end is not marked, so an empty list
    // marks nothing.
    text += n < outOfReach.size() && outOfReach[n]
                ? "<span class=\"out\">" + HtmlEscaped(lines[n]) + "</span>"
                : HtmlEscaped(lines[n]);
  }
  return text;
}

// The line on the lathe, with the date kept whole: a browser breaks lines at its hyphens.
std::string AboutText(const std::string& about, const std::string& date) {
  std::string text = HtmlEscaped(about);
  // Escaped like the whole line, so that the search can find it. The last match is taken, and a
  // line without the date stays as it is.
  const std::string dated = "Date: " + HtmlEscaped(date);
  const std::size_t at = text.rfind(dated);
  if (at != std::string::npos) {
    text.replace(at, dated.size(), "<span class=\"date\">" + dated + "</span>");
  }
  return text;
}

// A heading's two lines, bottom-aligned as the window's printing sets them.
std::string HeaderText(const std::string& header) {
  std::string text = HtmlEscaped(header);
  const std::size_t feed = text.find('\n');
  if (feed != std::string::npos) text.replace(feed, 1, "<br>");
  return text;
}

// A last column that is right-aligned and large gets the classes "names n big"; a column with none
// gets a bare cell.
std::string CellStart(const WallChart& chart, std::size_t column) {
  std::string classes = column + 1 == chart.header.size() ? "names" : "";
  if (chart.alignRight[column]) classes += classes.empty() ? "n" : " n";
  if (chart.large[column]) classes += classes.empty() ? "big" : " big";
  return classes.empty() ? "<td>" : "<td class=\"" + classes + "\">";
}

void WriteRow(std::ostream& out, const WallChart& chart, const WallChartRow& row) {
  out << "<tr>";
  for (std::size_t column = 0; column < row.cells.size(); ++column) {
    out << CellStart(chart, column);
    if (column == chart.drawingColumn) {
      // The drawing is markup already and goes out unescaped; a row without a set-up keeps an
      // empty cell, so that later columns stay in place.
      if (row.setUp) {
        out << GearDrawingSvg(DescribeSetUp(
            *row.setUp, {kDrawingWidthMm, kDrawingHeightMm, kDrawingTextMm, kDrawingKeyWidthMm}));
      }
    } else {
      out << CellText(row.cells[column],
                      column == chart.reachColumn ? row.outOfReach : std::vector<bool>{});
    }
    out << "</td>";
  }
  out << "</tr>\n";
}

}  // namespace

void WriteHtmlChart(std::ostream& out, const ChartDocument& document) {
  const WallChart chart = MakeWallChart(document);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
      << HtmlEscaped(chart.title) << "</title>\n<style>\n"
      << Style() << "</style>\n</head>\n<body>\n<h1>" << HtmlEscaped(chart.title) << "</h1>\n<p>"
      << AboutText(chart.about, document.date) << "</p>\n<p>" << HtmlEscaped(chart.legend)
      << "</p>\n<table>\n<thead><tr>";
  for (std::size_t column = 0; column < chart.header.size(); ++column) {
    // Right-aligned columns need the class on the heading too, or it would stand left above its
    // numbers.
    out << (chart.alignRight[column] ? "<th class=\"n\">" : "<th>")
        << HeaderText(chart.header[column]) << "</th>";
  }
  out << "</tr></thead>\n<tbody>\n";
  for (const WallChartRow& row : chart.rows) WriteRow(out, chart, row);
  out << "</tbody>\n</table>\n";
  const std::string cost = PlanCostLine(document.lines, document.decimalSeparator);
  if (!cost.empty()) out << "<p>" << HtmlEscaped(cost) << "</p>\n";
  out << "</body>\n</html>\n";
}

}  // namespace kestrova::chart
