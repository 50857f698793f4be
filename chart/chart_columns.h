#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "chart/chart_document.h"

namespace kestrova::chart {

// One train of a chart line, or the line itself where it has no train.
struct ColumnCell {
  const ChartDocument& document;
  const ChartLine& line;
  std::size_t train = 0;

  bool HasTrain() const { return !line.trains.empty(); }
  // The row's label and names stand on its first line only.
  bool FirstLine() const { return train == 0; }
};

// When the text and markdown tables show a column; the data formats show every field always,
// empty or null where it does not apply, except a third pair's on a chart without one, so
// that the data of a chart of up to two pairs keep their fields. kThreePairFits: a three-pair
// train on a chart built with geometry, and the two middle studs' places.
enum class ShownWith {
  kAlways,
  kGeometry,
  kGearbox,
  kMultiStart,
  kDial,
  kThreePairs,
  kThreePairFits,
};

// A column of the chart: what the text and markdown tables head it and write in it, and
// the CSV fields (JSON keys, on the train's object) that carry the same fact as data.
struct ChartColumn {
  const char* header;  // text and markdown; nullptr where only the data formats have it
  bool alignRight;
  int textPlace;  // left to right in the text and markdown tables; equals in table order
  ShownWith shownWith;
  const char* unit;                 // of the data fields' figures; "" where they have none
  std::vector<const char*> fields;  // the CSV header's names, in its order
  std::string (*text)(const ColumnCell& cell);
  // As many values as fields: exact numbers, "yes"/"no", "" where nothing applies.
  std::vector<std::string> (*csv)(const ColumnCell& cell);
  // Adds the train's keys; nullptr where JSON gives the fact on the row's object instead.
  void (*json)(nlohmann::ordered_json& train, const ColumnCell& cell, const ChartColumn& column);
};

// Every column once, in the CSV export's order.
std::span<const ChartColumn> ChartColumns();

// Whether the document has what a column shown with `when` shows.
bool Shows(ShownWith when, const ChartDocument& document);

// Whether the document's text table shows the column.
bool ColumnShown(const ChartColumn& column, const ChartDocument& document);

// The columns whose fields the document's CSV and JSON carry, in order: worked out once for
// a document, as whether it shows a column may take a walk over its rows.
std::vector<const ChartColumn*> FieldColumns(const ChartDocument& document);

// The Reach column: "out of reach", "no train fits" on a first line whose trains none fit,
// or nothing.
std::string ReachColumnText(const ColumnCell& cell);

// A gear's teeth as the text chart writes them: "-" where the place is empty.
std::string TeethText(std::int32_t teeth);

}  // namespace kestrova::chart
