#include "chart/fewest_changes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "chart/train_changes.h"

namespace kestrova::chart {

namespace {

constexpr int kPositions = 4;
constexpr unsigned kSubsets = 1u << kPositions;
// Marks a position left out of a projection; teeth are never negative.
constexpr std::int32_t kAnyTeeth = -1;

struct TeethHash {
  std::size_t operator()(const PositionTeeth& teeth) const {
    std::size_t hash = 0;
    for (const std::int32_t count : teeth) {
      hash = hash * 1000003u ^ std::hash<std::int32_t>{}(count);
    }
    return hash;
  }
};

PositionTeeth Projection(const PositionTeeth& teeth, unsigned kept) {
  PositionTeeth projected = teeth;
  for (unsigned position = 0; position < kPositions; ++position) {
    if ((kept & (1u << position)) == 0) projected[position] = kAnyTeeth;
  }
  return projected;
}

// The least of cost(train) + changes(train, next) over one row's trains, for any next
// train. A train that agrees with next on a set S of positions costs at most 4 - |S|
// changes, and exactly that for S its full agreement, so the least over the 16 subsets,
// each looked up by next's teeth on S, is exact.
class LeastFollowingCost {
 public:
  LeastFollowingCost(const std::vector<GearTrain>& trains, const std::vector<int>& costs) {
    for (std::size_t n = 0; n < trains.size(); ++n) {
      const PositionTeeth teeth = TeethByPosition(trains[n]);
      for (unsigned subset = 0; subset < kSubsets; ++subset) {
        auto [place, added] = least_[subset].try_emplace(Projection(teeth, subset), costs[n]);
        if (!added) place->second = std::min(place->second, costs[n]);
      }
    }
  }

  int For(const GearTrain& next) const {
    const PositionTeeth teeth = TeethByPosition(next);
    int least = std::numeric_limits<int>::max();
    for (unsigned subset = 0; subset < kSubsets; ++subset) {
      const auto found = least_[subset].find(Projection(teeth, subset));
      if (found == least_[subset].end()) continue;
      least = std::min(least, found->second + kPositions - PositionCount(subset));
    }
    return least;
  }

 private:
  std::unordered_map<PositionTeeth, int, TeethHash> least_[kSubsets];
};

}  // namespace

std::vector<std::size_t> FewestChangesPath(const std::vector<std::vector<GearTrain>>& candidates) {
  const std::size_t rows = candidates.size();
  if (rows == 0) return {};
  // remaining[r][n]: the fewest changes from row r's candidate n to the chart's end.
  std::vector<std::vector<int>> remaining(rows);
  remaining[rows - 1].assign(candidates[rows - 1].size(), 0);
  for (std::size_t r = rows - 1; r > 0; --r) {
    const LeastFollowingCost least(candidates[r], remaining[r]);
    for (const GearTrain& train : candidates[r - 1]) remaining[r - 1].push_back(least.For(train));
  }
  // Forward, taking in each row the earliest candidate that keeps the sum least.
  std::vector<std::size_t> path(rows);
  const auto& first = remaining[0];
  path[0] = static_cast<std::size_t>(std::min_element(first.begin(), first.end()) - first.begin());
  for (std::size_t r = 1; r < rows; ++r) {
    const GearTrain& previous = candidates[r - 1][path[r - 1]];
    int best = std::numeric_limits<int>::max();
    for (std::size_t n = 0; n < candidates[r].size(); ++n) {
      const int total =
          PositionCount(ChangedPositions(previous, candidates[r][n])) + remaining[r][n];
      if (total < best) {
        best = total;
        path[r] = n;
      }
    }
  }
  return path;
}

int PathChanges(const std::vector<std::vector<GearTrain>>& candidates,
                const std::vector<std::size_t>& path) {
  int changes = 0;
  for (std::size_t r = 1; r < path.size(); ++r) {
    changes +=
        PositionCount(ChangedPositions(candidates[r - 1][path[r - 1]], candidates[r][path[r]]));
  }
  return changes;
}

}  // namespace kestrova::chart
