#include "chart/chart_builder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "chart/fewest_changes.h"
#include "chart/row_reach.h"

namespace kestrova::chart {

namespace {

// A train and the way it goes on the shafts.
struct SetUp {
  GearTrain train;
  ShaftSetup setup;
};

PlaceSet ChangesFrom(const std::optional<ShaftSetup>& previous, const ShaftSetup& next) {
  return previous ? ChangedPlaces(*previous, next) : FilledPlaces(next);
}

// The ways a train may go on, in the order of Arrangements.
std::vector<ShaftSetup> SetUpsOf(const GearTrain& train) {
  const Arrangements arrangements(train);
  return {arrangements.begin(), arrangements.end()};
}

// The way of a train with the fewest changes from the previous set-up, the earliest of
// equals.
ShaftSetup NearestSetUp(const GearTrain& train, const std::optional<ShaftSetup>& previous) {
  const std::vector<ShaftSetup> setups = SetUpsOf(train);
  return *std::min_element(setups.begin(), setups.end(), [&](const auto& left, const auto& right) {
    return PlaceCount(ChangesFrom(previous, left)) < PlaceCount(ChangesFrom(previous, right));
  });
}

// Among trains of the smallest error and their ways on: a simple train first, then the
// fewest changes from the previous set-up, then the query's order of trains, then the
// order of the ways.
SetUp BestOfTies(std::vector<GearTrain> ties, const std::optional<ShaftSetup>& previous) {
  std::sort(ties.begin(), ties.end(), RanksBefore);
  std::optional<SetUp> best;
  std::pair<bool, int> bestKey;
  for (const GearTrain& train : ties) {
    for (const ShaftSetup& setup : SetUpsOf(train)) {
      const std::pair key(train.kind != TrainKind::kSimple,
                          PlaceCount(ChangesFrom(previous, setup)));
      if (!best || key < bestKey) {
        best = SetUp{train, setup};
        bestKey = key;
      }
    }
  }
  return *best;
}

// The teeth of a train's gears, smallest first, whatever their places.
std::array<std::int32_t, 4> GearsOf(const GearTrain& train) {
  std::array<std::int32_t, 4> gears{train.drivenA, train.drivenB, train.driverC, train.driverD};
  std::sort(gears.begin(), gears.end());
  return gears;
}

// The set-up train first, then up to `alternatives` of the best-ranked trains whose gears
// differ from its and from each other's. `ranked` holds the query's first trains; more
// are asked for while they repeat gears.
std::vector<GearTrain> WithAlternatives(const BestTrainQuery& query, double wantedTpi,
                                        const GearTrain& setUp, std::vector<GearTrain> ranked,
                                        std::size_t alternatives) {
  std::vector<GearTrain> trains{setUp};
  std::vector<std::array<std::int32_t, 4>> shown{GearsOf(setUp)};
  std::size_t looked = 0;
  while (true) {
    for (; looked < ranked.size() && trains.size() <= alternatives; ++looked) {
      const auto gears = GearsOf(ranked[looked]);
      if (std::find(shown.begin(), shown.end(), gears) != shown.end()) continue;
      shown.push_back(gears);
      trains.push_back(ranked[looked]);
    }
    // A train repeats its gears in at most 24 arrangements; asking for four times as many
    // usually finds the rest at once.
    if (trains.size() > alternatives || looked < ranked.size()) return trains;
    const std::size_t asked = ranked.size();
    ranked = query.Best(wantedTpi, asked * 4);
    if (ranked.size() == asked) return trains;
  }
}

// Every train within the row's reach, in the query's order.
std::vector<GearTrain> TrainsWithin(const BestTrainQuery& query, const RowReach& reach) {
  std::vector<GearTrain> within = query.Within(reach.wantedTpi, reach.SearchPercent());
  std::erase_if(within, [&reach](const GearTrain& train) { return !reach.Accepts(train); });
  return within;
}

// What the fewest-changes plan weighs for each row: its set-ups within reach, or for a row
// out of reach those of the nearest trains, each row's cut at `perRow`.
struct PlanRows {
  std::vector<std::vector<PlanSetUp>> weighed;
  std::vector<std::vector<SetUp>> setUps;
  std::vector<bool> cut;
};

PlanRows PlanCandidates(const BestTrainQuery& query, const std::vector<ChartRow>& rows,
                        const std::vector<RowReach>& reaches, std::size_t perRow) {
  PlanRows plan;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ChartRow& row = rows[r];
    // One train more than the set-ups kept tells whether the row has more.
    std::vector<GearTrain> trains = query.Best(row.wantedTpi, perRow + 1);
    std::erase_if(trains, [&](const GearTrain& train) { return !reaches[r].Accepts(train); });
    const bool within = !trains.empty();
    if (!within) {
      trains = query.BestWithTies(row.wantedTpi, 1).tiedWithFirst;
      std::sort(trains.begin(), trains.end(), RanksBefore);
    }
    bool cut = trains.size() > perRow;
    std::vector<PlanSetUp> weighed;
    std::vector<SetUp> setUps;
    for (const GearTrain& train : trains) {
      for (const ShaftSetup& setup : SetUpsOf(train)) {
        if (setUps.size() == perRow) {
          cut = true;
          break;
        }
        // A row out of reach adds the same error whichever of its nearest trains it takes.
        weighed.push_back({TeethByPlace(setup), within ? train.errorPercent : 0});
        setUps.push_back({train, setup});
      }
    }
    plan.weighed.push_back(std::move(weighed));
    plan.setUps.push_back(std::move(setUps));
    plan.cut.push_back(cut);
  }
  return plan;
}

std::size_t PlanSetUpsPerRow(std::size_t rows) {
  const std::size_t perRow = std::min(kPlanSetUpsPerRow, kPlanSetUpsPerChart / rows);
  if (perRow < kLeastPlanSetUpsPerRow) {
    throw ChartTooLargeToPlan("the chart has " + std::to_string(rows) +
                              " rows; --fewest-changes plans at most " +
                              std::to_string(kPlanSetUpsPerChart / kLeastPlanSetUpsPerRow));
  }
  return perRow;
}

}  // namespace

std::vector<ChartLine> BuildChart(const Lathe& lathe, std::vector<ChartRow> rows,
                                  const ChartOptions& options, const ToleranceSettings& tolerance) {
  const BestTrainQuery query(lathe.leadTpi, lathe.teeth);
  std::vector<std::vector<NamedTolerance>> tolerances;
  std::vector<RowReach> reaches;
  for (const ChartRow& row : rows) {
    tolerances.push_back(RowTolerances(row, tolerance));
    reaches.push_back(ReachOf(row.wantedTpi, lathe.maxErrorPercent,
                              tolerance.within ? &tolerances.back() : nullptr));
  }
  std::vector<std::size_t> plan;
  PlanRows candidates;
  std::size_t perRow = 0;
  if (options.fewestChanges && !rows.empty() && !query.Best(rows.front().wantedTpi, 1).empty()) {
    perRow = PlanSetUpsPerRow(rows.size());
    candidates = PlanCandidates(query, rows, reaches, perRow);
    plan = FewestChangesPlan(candidates.weighed);
  }

  std::vector<ChartLine> lines;
  std::optional<ShaftSetup> previous;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ChartLine line;
    line.row = std::move(rows[r]);
    line.tolerances = std::move(tolerances[r]);
    const RowReach& reach = reaches[r];
    const double wanted = line.row.wantedTpi;
    auto [ranked, ties] = query.BestWithTies(wanted, options.alternatives + 1);
    if (!ranked.empty()) {
      SetUp setUp =
          plan.empty() ? BestOfTies(std::move(ties), previous) : candidates.setUps[r][plan[r]];
      if (plan.empty() && tolerance.within && !reach.Accepts(setUp.train)) {
        // Within tolerance, a train of larger error may be within where the smallest is not.
        const std::vector<GearTrain> within = TrainsWithin(query, reach);
        if (!within.empty()) setUp = {within.front(), NearestSetUp(within.front(), previous)};
      }
      if (!plan.empty() && candidates.cut[r]) line.planSetUps = perRow;
      line.trains =
          WithAlternatives(query, wanted, setUp.train, std::move(ranked), options.alternatives);
      line.setups.push_back(setUp.setup);
      for (std::size_t n = 1; n < line.trains.size(); ++n) {
        line.setups.push_back(NearestSetUp(line.trains[n], previous));
      }
      for (const ShaftSetup& setup : line.setups)
        line.changes.push_back(ChangesFrom(previous, setup));
      for (const GearTrain& train : line.trains) {
        line.within.push_back(reach.Accepts(train));
        line.trainTolerances.push_back(JudgeTrain(wanted, train.tpi, line.tolerances));
      }
      line.withinReach = reach.Accepts(setUp.train);
      previous = setUp.setup;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kestrova::chart
