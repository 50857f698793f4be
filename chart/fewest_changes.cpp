#include "chart/fewest_changes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kestrova::chart {

namespace {

constexpr unsigned kSubsets = 1u << kPlaceCount;
constexpr int kUnreached = std::numeric_limits<int>::max();

using Codes = std::array<std::uint8_t, kPlaceCount>;

constexpr std::array<unsigned, kSubsets> kSubsetsByFallingSize = {15, 7,  11, 13, 14, 3, 5, 6,
                                                                  9,  10, 12, 1,  2,  4, 8, 0};

// A plan's score so far on one of its two passes: the changes, then a measure of the
// errors (the largest, or the total).
struct Value {
  int changes = kUnreached;
  double measure = 0;

  bool operator<(const Value& other) const {
    return changes < other.changes || (changes == other.changes && measure < other.measure);
  }
};

// Each place's teeth numbered among all the teeth counts the rows use, so that a set-up,
// or the places of it in a subset, index one table.
std::vector<std::vector<Codes>> CodeRows(const std::vector<std::vector<PlanSetUp>>& rows,
                                         std::uint32_t& base) {
  std::vector<std::int32_t> teeth;
  for (const auto& row : rows) {
    for (const PlanSetUp& setUp : row) {
      for (const std::int32_t count : setUp.places) {
        if (std::find(teeth.begin(), teeth.end(), count) == teeth.end()) teeth.push_back(count);
      }
    }
  }
  if (teeth.size() > kPlanTeethCounts) {
    throw std::length_error("the fewest-changes plan takes at most 31 teeth counts");
  }
  std::sort(teeth.begin(), teeth.end());
  std::vector<std::vector<Codes>> coded(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    coded[r].reserve(rows[r].size());
    for (const PlanSetUp& setUp : rows[r]) {
      Codes codes{};
      for (std::size_t place = 0; place < codes.size(); ++place) {
        codes[place] = static_cast<std::uint8_t>(
            std::lower_bound(teeth.begin(), teeth.end(), setUp.places[place]) - teeth.begin());
      }
      coded[r].push_back(codes);
    }
  }
  // One more code stands for a place left out of a subset.
  base = static_cast<std::uint32_t>(teeth.size()) + 1;
  return coded;
}

// The least value of the previous row's set-ups plus the changes from each to a set-up of
// the next row, for all of the next row at once. A set-up that agrees with the next one
// on a subset of the places changes at most the others, and exactly those for the subset
// of all the places they agree on; so the least over the 16 subsets, each looked up by
// the next set-up's teeth on it, is exact. Each subset's entry keeps the earliest set-up
// of the least value. The entries live in a small open-addressed table, sized for one
// row's keys, so that they stay in cache.
class LeastChanges {
 public:
  LeastChanges(std::uint32_t base, std::size_t largestRow) : base_(base) {
    std::size_t capacity = 64;
    while (capacity < std::size_t{2} * kSubsets * largestRow) capacity *= 2;
    entries_.resize(capacity);
    mask_ = capacity - 1;
  }

  void Offer(const Codes& codes, const Value& value, std::uint32_t index) {
    for (unsigned subset = 0; subset < kSubsets; ++subset) {
      const std::uint32_t key = Key(codes, subset);
      Entry& entry = entries_[Slot(key)];
      if (entry.generation != generation_) {
        entry = {value.measure, key, value.changes, index, generation_};
      } else if (value < Value{entry.changes, entry.measure}) {
        entry.measure = value.measure;
        entry.changes = value.changes;
        entry.from = index;
      }
    }
  }

  struct Least {
    Value value;
    std::uint32_t from = 0;
  };
  // `fewest`: the fewest changes of any offered set-up. The subsets go from the most
  // places down, and stop where fewer places cannot give as few changes.
  Least For(const Codes& codes, int fewest) const {
    Least least;
    int size = kPlaceCount;
    for (const unsigned subset : kSubsetsByFallingSize) {
      if (PlaceCount(subset) != size) {
        size = PlaceCount(subset);
        if (least.value.changes < fewest + kPlaceCount - size) break;
      }
      const Entry& entry = entries_[Slot(Key(codes, subset))];
      if (entry.generation != generation_) continue;
      const Value value{entry.changes + kPlaceCount - size, entry.measure};
      if (value < least.value || (!(least.value < value) && entry.from < least.from)) {
        least = {value, entry.from};
      }
    }
    return least;
  }

  // Forgets every entry, for the next row.
  void Clear() { ++generation_; }

 private:
  struct Entry {
    double measure = 0;
    std::uint32_t key = 0;
    int changes = 0;
    std::uint32_t from = 0;
    std::uint32_t generation = 0;  // the entry is in use while this is the table's
  };

  std::uint32_t Key(const Codes& codes, unsigned subset) const {
    std::uint32_t key = 0;
    for (std::size_t place = codes.size(); place-- > 0;) {
      key = key * base_ + ((subset & (1u << place)) != 0 ? codes[place] : base_ - 1);
    }
    return key;
  }

  // The key's entry, or the free one where it goes; the table is at most half full.
  std::size_t Slot(std::uint32_t key) const {
    std::size_t slot = static_cast<std::uint32_t>(key * 0x9E3779B1u) & mask_;
    while (entries_[slot].generation == generation_ && entries_[slot].key != key) {
      slot = (slot + 1) & mask_;
    }
    return slot;
  }

  std::uint32_t base_;
  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
  std::uint32_t generation_ = 1;
};

struct PassResult {
  std::vector<std::size_t> plan;
  Value value;
};

// The plan of the least value, where a set-up adds its error to the measure by `combine`
// and set-ups of error above `limit` are left out. `from` is room for the way back.
template <typename Combine>
PassResult Pass(const std::vector<std::vector<PlanSetUp>>& rows,
                const std::vector<std::vector<Codes>>& codes, LeastChanges& least,
                std::vector<std::vector<std::uint32_t>>& from, double limit, Combine combine) {
  std::vector<Value> previous;
  std::vector<Value> current;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int fewest = kUnreached;
    if (r > 0) {
      least.Clear();
      for (std::size_t n = 0; n < previous.size(); ++n) {
        if (previous[n].changes != kUnreached) {
          least.Offer(codes[r - 1][n], previous[n], static_cast<std::uint32_t>(n));
          fewest = std::min(fewest, previous[n].changes);
        }
      }
    }
    current.assign(rows[r].size(), Value{});
    from[r].assign(rows[r].size(), 0);
    for (std::size_t n = 0; n < rows[r].size(); ++n) {
      const PlanSetUp& setUp = rows[r][n];
      if (setUp.error > limit) continue;
      if (r == 0) {
        current[n] = {PlaceCount(ChangedPlaces(PlaceTeeth{}, setUp.places)),
                      combine(0.0, setUp.error)};
        continue;
      }
      const LeastChanges::Least entry = least.For(codes[r][n], fewest);
      if (entry.value.changes == kUnreached) continue;
      current[n] = {entry.value.changes, combine(entry.value.measure, setUp.error)};
      from[r][n] = entry.from;
    }
    std::swap(previous, current);
  }
  PassResult result;
  result.plan.resize(rows.size());
  const auto last = std::min_element(previous.begin(), previous.end());
  result.value = *last;
  result.plan.back() = static_cast<std::size_t>(last - previous.begin());
  for (std::size_t r = rows.size() - 1; r > 0; --r) result.plan[r - 1] = from[r][result.plan[r]];
  return result;
}

}  // namespace

std::vector<std::size_t> FewestChangesPlan(const std::vector<std::vector<PlanSetUp>>& rows) {
  if (rows.empty()) return {};
  std::uint32_t base = 0;
  const std::vector<std::vector<Codes>> codes = CodeRows(rows, base);
  std::size_t largestRow = 0;
  for (const auto& row : rows) largestRow = std::max(largestRow, row.size());
  LeastChanges least(base, largestRow);
  std::vector<std::vector<std::uint32_t>> from(rows.size());
  // The least changes and, among plans with them, the least largest error: a score that
  // only grows along a plan, so one pass finds it.
  const double any = std::numeric_limits<double>::infinity();
  const PassResult largest =
      Pass(rows, codes, least, from, any, [](double x, double e) { return std::max(x, e); });
  // The total error alone does not grow in step with the largest, so a second pass takes
  // the least total among set-ups no worse than that largest error; its changes cannot be
  // fewer, and a plan with the first pass's score is among those it weighs.
  return Pass(rows, codes, least, from, largest.value.measure,
              [](double x, double e) { return x + e; })
      .plan;
}

PlanScore ScorePlan(const std::vector<std::vector<PlanSetUp>>& rows,
                    const std::vector<std::size_t>& plan) {
  PlanScore score;
  PlaceTeeth previous{};
  for (std::size_t r = 0; r < plan.size(); ++r) {
    const PlanSetUp& setUp = rows[r][plan[r]];
    score.changes += PlaceCount(ChangedPlaces(previous, setUp.places));
    score.largestError = std::max(score.largestError, setUp.error);
    score.totalError += setUp.error;
    previous = setUp.places;
  }
  return score;
}

}  // namespace kestrova::chart
