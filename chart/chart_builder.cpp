#include "chart/chart_builder.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "chart/fewest_changes.h"
#include "chart/row_reach.h"

namespace kestrova::chart {

namespace {

int ChangesFrom(const std::optional<GearTrain>& previous, const GearTrain& train) {
  return PositionCount(previous ? ChangedPositions(*previous, train) : OccupiedPositions(train));
}

// Among trains of the smallest error, a simple train first, then the one with the fewest
// changes from the previous set-up, then the query's order.
GearTrain BestOfTies(const std::vector<GearTrain>& ties, const std::optional<GearTrain>& previous) {
  const auto key = [&](const GearTrain& train) {
    return std::pair(train.kind != TrainKind::kSimple, ChangesFrom(previous, train));
  };
  const GearTrain* best = &ties.front();
  auto bestKey = key(*best);
  for (const GearTrain& train : ties) {
    const auto trainKey = key(train);
    if (trainKey < bestKey || (trainKey == bestKey && RanksBefore(train, *best))) {
      best = &train;
      bestKey = trainKey;
    }
  }
  return *best;
}

// The set-up train first, then the best-ranked others.
std::vector<GearTrain> WithAlternatives(const GearTrain& setUp,
                                        const std::vector<GearTrain>& ranked,
                                        std::size_t alternatives) {
  std::vector<GearTrain> trains{setUp};
  for (const GearTrain& train : ranked) {
    if (trains.size() > alternatives) break;
    if (!(train == setUp)) trains.push_back(train);
  }
  return trains;
}

std::vector<GearTrain> TrainsWithin(const BestTrainQuery& query, const RowReach& reach) {
  std::vector<GearTrain> within = query.Within(reach.wantedTpi, reach.SearchPercent());
  std::erase_if(within, [&reach](const GearTrain& train) { return !reach.Accepts(train); });
  return within;
}

// The trains each row may be set up with under --fewest-changes: every train within, or the
// nearest one for a row out of reach.
std::vector<std::vector<GearTrain>> SetUpCandidates(const BestTrainQuery& query,
                                                    const std::vector<ChartRow>& rows,
                                                    const std::vector<RowReach>& reaches) {
  std::vector<std::vector<GearTrain>> candidates;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const ChartRow& row = rows[r];
    std::vector<GearTrain> within = TrainsWithin(query, reaches[r]);
    if (within.empty()) {
      // Out of reach: any of the nearest trains, as a chart without the plan may choose.
      within = query.BestWithTies(row.wantedTpi, 1).tiedWithFirst;
      std::sort(within.begin(), within.end(), RanksBefore);
    }
    candidates.push_back(std::move(within));
  }
  return candidates;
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
  std::vector<std::size_t> path;
  std::vector<std::vector<GearTrain>> candidates;
  if (options.fewestChanges && !rows.empty() && !query.Best(rows.front().wantedTpi, 1).empty()) {
    candidates = SetUpCandidates(query, rows, reaches);
    path = FewestChangesPath(candidates);
  }

  std::vector<ChartLine> lines;
  std::optional<GearTrain> previous;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ChartLine line{std::move(rows[r]), {}, {}, false, {}, std::move(tolerances[r]), {}};
    const RowReach& reach = reaches[r];
    const auto [ranked, ties] = query.BestWithTies(line.row.wantedTpi, options.alternatives + 1);
    if (!ranked.empty()) {
      GearTrain setUp = path.empty() ? BestOfTies(ties, previous) : candidates[r][path[r]];
      if (path.empty() && tolerance.within && !reach.Accepts(setUp)) {
        // Within tolerance, a train of larger error may be within where the smallest is not.
        const std::vector<GearTrain> within = TrainsWithin(query, reach);
        if (!within.empty()) setUp = within.front();
      }
      line.trains = WithAlternatives(setUp, ranked, options.alternatives);
      for (const GearTrain& train : line.trains) {
        line.changes.push_back(previous ? ChangedPositions(*previous, train)
                                        : OccupiedPositions(train));
        line.within.push_back(reach.Accepts(train));
        line.trainTolerances.push_back(JudgeTrain(line.row.wantedTpi, train.tpi, line.tolerances));
      }
      line.withinReach = reach.Accepts(setUp);
      previous = setUp;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kestrova::chart
