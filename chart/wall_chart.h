#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/chart_document.h"
#include "chart/gear_drawing.h"

namespace kestrova::chart {

// One row of the printed chart: a thread pitch with its trains, each column's texts one
// per train line, and the picture of the train to set up.
struct WallChartRow {
  std::vector<std::vector<std::string>> cells;  // a column that names the row has one line
  std::optional<SetUpPicture> setUp;            // none where the lathe has no train
  std::vector<bool> outOfReach;                 // per line of the reach column
};

// The printed chart, as the HTML export and the window's printing lay it out: a title
// naming the machine, a line on the lathe and the date, a legend, then one table whose
// last column (the thread names) is the one that wraps. Every other cell is one short
// line per train, the legend spelling out its short forms, so that the table keeps
// within a portrait page.
struct WallChart {
  std::string title;
  std::string about;
  std::string legend;
  std::vector<std::string> header;  // a line feed between a heading's two lines
  std::vector<bool> alignRight;
  // Per column: read from arm's length at the lathe (the thread, the set-up, the dial),
  // so printed larger.
  std::vector<bool> large;
  std::size_t drawingColumn = 0;  // the column whose cells are the set-up's drawing
  std::size_t reachColumn = 0;    // the column that says whether a train is within reach
  std::vector<WallChartRow> rows;
};

WallChart MakeWallChart(const ChartDocument& document);

// The picture of a line's train: placed by the fit where the chart was built with the
// machine's geometry, else with the shafts in a line.
SetUpPicture TrainPicture(const ChartDocument& document, const ChartLine& line, std::size_t train);

}  // namespace kestrova::chart
