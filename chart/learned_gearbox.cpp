#include "chart/learned_gearbox.h"

#include <algorithm>
#include <map>
#include <set>

#include "gearset/gearbox_toml.h"

namespace kestrova::chart {
namespace {

std::string TrainText(const std::vector<int>& teeth) {
  std::string text;
  for (const int gear : teeth) text += (text.empty() ? "" : ",") + std::to_string(gear);
  return text;
}

// The train most rows use; of two used as often, the one met first.
const PlateEntry& MostUsedTrain(const std::vector<PlateEntry>& plate) {
  std::map<std::vector<int>, std::size_t> uses;
  const PlateEntry* most = &plate.front();
  for (const PlateEntry& entry : plate) {
    if (++uses[entry.teeth] > uses[most->teeth]) most = &entry;
  }
  return *most;
}

// Which positions were taken at ratio 1, for a box of more than one lever.
std::string FixedNote(const InferredGearbox& inferred) {
  const std::vector<GearboxLever>& levers = inferred.box.levers;
  std::string fixed;
  for (std::size_t lever = 1; lever < levers.size(); ++lever) {
    if (lever > 1) fixed += lever + 1 == levers.size() ? " and " : ", ";
    fixed += "'" + levers[lever].positions[inferred.fixedAtOne[lever - 1]] + "' of '" +
             levers[lever].name + "'";
  }
  const bool several = levers.size() > 2;
  return std::string(several ? "so the positions " : "so the position ") + fixed +
         (several ? " are" : " is") + " taken at ratio 1 and '" + levers.front().name +
         "' carries the rest.";
}

}  // namespace

std::string LearnedGearboxTable(const std::vector<PlateEntry>& plate, ExactRatio leadTpi,
                                std::vector<GearboxLever> levers) {
  std::vector<PlateRow> rows;
  rows.reserve(plate.size());
  for (const PlateEntry& entry : plate) rows.push_back(entry.row);
  InferredGearbox inferred;
  try {
    inferred = InferGearbox(rows, leadTpi, std::move(levers));
  } catch (const GearboxInferenceError& error) {
    throw PlateError{error.row ? plate[*error.row].line : 0, error.reason};
  }
  const Gearbox& box = inferred.box;
  std::vector<std::string> notes{"Worked out from a plate."};
  if (box.levers.size() > 1) {
    notes.back() += " A plate shows only products of the levers' ratios,";
    notes.push_back(FixedNote(inferred));
  }
  std::string table = GearboxTable(box, notes);

  std::set<std::string> shown;
  for (const PlateRow& row : rows) {
    std::string positions;
    for (const std::string& position : row.positions) {
      positions += (positions.empty() ? "" : " ") + position;
    }
    shown.insert(positions);
  }
  const PlateEntry& common = MostUsedTrain(plate);
  std::string unshown;
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    const std::string positions = PositionsText(box, setting.positions);
    if (shown.contains(positions)) continue;
    const auto cut = ThreadCut(leadTpi, common.row.train, setting.ratio);
    unshown += "#   " + positions + ": " +
               (cut ? ThreadCutText(*cut) : std::string("too fine to work out exactly")) + "\n";
  }
  if (unshown.empty()) return table + "# The plate shows every setting of the box.\n";
  return table + "# Settings the plate does not show, cut with the train " +
         TrainText(common.teeth) + " that most of its rows use:\n" + unshown;
}

}  // namespace kestrova::chart
