#include "chart/wall_chart.h"

#include <algorithm>

#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/fixed_number.h"

namespace kestrova::chart {

namespace {

// A column's texts over a row's train lines: every line where any line after the first
// has text, else the first line's text alone.
std::vector<std::string> Collapsed(std::vector<std::string> lines) {
  const bool perTrain = std::any_of(lines.begin() + 1, lines.end(),
                                    [](const std::string& text) { return !text.empty(); });
  if (!perTrain) lines.resize(1);
  return lines;
}

std::vector<std::string> ColumnLines(const ChartTable& table, std::size_t first, std::size_t count,
                                     std::size_t column) {
  std::vector<std::string> lines;
  for (std::size_t n = first; n < first + count; ++n) lines.push_back(table.lines[n][column]);
  return Collapsed(std::move(lines));
}

// The wall chart has room for a mark of each train's engagement, not for the lead error:
// ✓ where the normal length fits, else the longest length.
constexpr const char* kLeadErrorHeader = "Lead error";
constexpr const char* kEngagementHeader = "Engagement";
constexpr const char* kEngagementMarkHeader = "LE";

std::vector<std::string> EngagementMarks(const ChartLine& line, char decimalSeparator) {
  std::vector<std::string> marks;
  for (const TrainTolerance& tolerance : line.trainTolerances) {
    marks.push_back(EngagementMark(line.row, tolerance, decimalSeparator));
  }
  if (marks.empty()) return {""};
  return Collapsed(std::move(marks));
}

// The drawing's key names each shaft's gears, so the chart leaves out the table's columns
// of the set-up by shaft, and names the changed places as the key does.
bool KeyShowsColumn(const std::string& header) {
  return header == "Stud" || header == "Middle in" || header == "Middle out" ||
         header == "Leadscrew";
}

// A portrait page has no room for a column that says the same on every line: the rank
// without alternatives, the fit where every set-up shown fits.
bool SaysNothing(const ChartTable& table, std::size_t column, const ChartDocument& document) {
  if (table.header[column] == "#") return document.alternatives == 0;
  return table.header[column] == "Fits" &&
         std::all_of(
             table.lines.begin(), table.lines.end(),
             [column](const std::vector<std::string>& line) { return line[column] == "yes"; });
}

// Short headings and reach marks, which the legend spells out, keep the table within the
// page's width once the machine's geometry adds its columns.
std::string WallHeader(const std::string& header) {
  if (header == kEngagementHeader) return kEngagementMarkHeader;
  if (header == "SM mm") return "SM";
  if (header == "ML mm") return "ML";
  return header;
}

// A tenth of a millimetre, as a banjo is set by hand: two decimals would cost the names'
// column its room.
std::vector<std::string> CentreDistances(const ChartLine& line, std::size_t count, bool studSide,
                                         char decimalSeparator) {
  std::vector<std::string> lines(count);
  for (std::size_t n = 0; n < count && n < line.fits.size(); ++n) {
    const FitCheck& fit = line.fits[n];
    lines[n] = FixedNumber(studSide ? fit.studToMiddle : fit.middleToLeadscrew, 1);
    std::replace(lines[n].begin(), lines[n].end(), '.', decimalSeparator);
  }
  return Collapsed(std::move(lines));
}

std::string WallReachText(const std::string& text) {
  if (text == kOutOfReachText) return "out";
  if (text == kNoTrainFitsText) return "no fit";
  return text;
}

bool ReachColumnSays(const ChartTable& table, const char* text) {
  return std::any_of(
      table.lines.begin(), table.lines.end(),
      [&](const std::vector<std::string>& line) { return line[table.reachColumn] == text; });
}

std::string ReachLegend(const ChartTable& table, const ChartDocument& document) {
  std::string legend;
  if (document.geometry) legend += " SM, ML: centre distances S to M and M to L, mm.";
  const bool out = ReachColumnSays(table, kOutOfReachText);
  if (out) legend += " Reach: out, no train within the error.";
  if (ReachColumnSays(table, kNoTrainFitsText)) {
    legend += std::string(out ? " No fit" : " Reach: no fit") + ", none of them fits.";
  }
  return legend;
}

std::string ShortPlaces(const std::string& places) {
  std::string text;
  std::size_t start = 0;
  while (start < places.size()) {
    std::size_t end = places.find(' ', start);
    if (end == std::string::npos) end = places.size();
    const std::string place = places.substr(start, end - start);
    if (!text.empty()) text += ' ';
    text += place == "stud"         ? "S"
            : place == "middle-in"  ? "Mi"
            : place == "middle-out" ? "Mo"
            : place == "leadscrew"  ? "L"
                                    : place;
    start = end + 1;
  }
  return text;
}

}  // namespace

WallChart MakeWallChart(const ChartDocument& document) {
  const ChartTable table = MakeChartTable(document);
  WallChart chart;
  chart.title = document.machine.empty() ? "Thread chart" : "Thread chart: " + document.machine;
  chart.about = "Lathe: " + LatheSummary(document.lathe, document.decimalSeparator) + "; " +
                GearSummary(document.lathe) + ". Date: " + document.date + ".";
  chart.legend =
      "A, B driven and C, D driver gears; a simple train uses A and D. Set-up: S stud gear; M "
      "middle stud, gear meshing S / gear meshing L; L leadscrew gear" +
      std::string(document.geometry ? ""
                                    : "; shafts in a line, for want of the machine's geometry") +
      ". Changes: S, Mi middle-in, Mo middle-out, L." + ReachLegend(table, document) + " " +
      EngagementMarkLegend(document.tolerance, document.decimalSeparator);
  std::vector<std::size_t> columns;
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    const std::string& header = table.header[column];
    if (KeyShowsColumn(header) || header == kLeadErrorHeader) continue;
    if (SaysNothing(table, column, document)) continue;
    if (column == table.reachColumn) chart.reachColumn = columns.size();
    columns.push_back(column);
    chart.header.push_back(WallHeader(header));
    chart.alignRight.push_back(table.alignRight[column]);
  }
  std::size_t first = 0;
  for (const ChartLine& line : document.lines) {
    const std::size_t count = std::max<std::size_t>(line.trains.size(), 1);
    WallChartRow row;
    for (const std::size_t column : columns) {
      if (table.header[column] == kEngagementHeader) {
        row.cells.push_back(EngagementMarks(line, document.decimalSeparator));
        continue;
      }
      if (table.header[column] == "SM mm" || table.header[column] == "ML mm") {
        row.cells.push_back(CentreDistances(line, count, table.header[column] == "SM mm",
                                            document.decimalSeparator));
        continue;
      }
      std::vector<std::string> lines = ColumnLines(table, first, count, column);
      if (table.header[column] == "Changes") {
        for (std::string& places : lines) places = ShortPlaces(places);
      }
      if (column == table.reachColumn) {
        for (std::string& text : lines) text = WallReachText(text);
        const auto reach = table.outOfReach.begin() + static_cast<std::ptrdiff_t>(first);
        row.outOfReach.assign(reach, reach + static_cast<std::ptrdiff_t>(lines.size()));
      }
      row.cells.push_back(std::move(lines));
    }
    if (!line.setups.empty()) row.setUp = TrainPicture(document, line, 0);
    chart.rows.push_back(std::move(row));
    first += count;
  }
  return chart;
}

SetUpPicture TrainPicture(const ChartDocument& document, const ChartLine& line, std::size_t train) {
  if (document.geometry && train < line.fits.size()) {
    return PlacedPicture(line.setups[train], line.fits[train], *document.geometry);
  }
  return SetUpPicture{line.setups[train], std::nullopt, 0};
}

}  // namespace kestrova::chart
