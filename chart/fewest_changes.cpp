#include "chart/fewest_changes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace kestrova::chart {

namespace {

constexpr unsigned kSubsets = 1u << kPlaceCount;
constexpr int kUnreached = std::numeric_limits<int>::max();
constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();

using Codes = std::array<std::uint8_t, kPlaceCount>;
using Bases = std::array<std::uint32_t, kPlaceCount>;

// The places in each subset, as a table: the plan asks it for every entry it touches.
constexpr std::array<int, kSubsets> kSubsetSizes = [] {
  std::array<int, kSubsets> sizes{};
  for (unsigned subset = 0; subset < kSubsets; ++subset) {
    for (int place = 0; place < kPlaceCount; ++place) {
      sizes[subset] += static_cast<int>((subset >> place) & 1u);
    }
  }
  return sizes;
}();

// The subsets from the most places down, in increasing order among those of one size.
constexpr std::array<unsigned, kSubsets> kSubsetsByFallingSize = [] {
  std::array<unsigned, kSubsets> subsets{};
  std::size_t next = 0;
  for (int size = kPlaceCount; size >= 0; --size) {
    for (unsigned subset = 0; subset < kSubsets; ++subset) {
      if (kSubsetSizes[subset] == size) subsets[next++] = subset;
    }
  }
  return subsets;
}();

// A plan's score so far on one of its two passes: the changes, the lever moves, then a
// measure of the errors (the largest, or the total).
struct Value {
  int changes = kUnreached;
  int moves = 0;
  double measure = 0;

  bool operator<(const Value& other) const {
    if (changes != other.changes) return changes < other.changes;
    if (moves != other.moves) return moves < other.moves;
    return measure < other.measure;
  }
};

// The teeth counts a place holds on a plan's rows, increasing, padded to a power of two
// with the largest count there is: placing a count among them takes six steps and no branch,
// where a binary search mispredicts at every step and was a sixth of the plan's time.
class TeethCodes {
 public:
  std::size_t Size() const { return size_; }

  // Where the count is or would go.
  std::size_t Place(std::int32_t count) const {
    std::size_t place = 0;
    // A shifted comparison, which compilers keep free of branches where "? step : 0"
    // would not be.
    for (int shift = kSlotBits - 1; shift >= 0; --shift) {
      const std::size_t step = std::size_t{1} << shift;
      place += static_cast<std::size_t>(sorted_[place + step - 1] < count) << shift;
    }
    return place;
  }
  bool Holds(std::int32_t count, std::size_t place) const {
    return place < size_ && sorted_[place] == count;
  }

  // False when there is no room left for a count that is new.
  bool Add(std::int32_t count) {
    const std::size_t place = Place(count);
    if (Holds(count, place)) return true;
    if (size_ == kPlanTeethCounts) return false;
    std::copy_backward(sorted_.begin() + static_cast<std::ptrdiff_t>(place),
                       sorted_.begin() + static_cast<std::ptrdiff_t>(size_),
                       sorted_.begin() + static_cast<std::ptrdiff_t>(size_ + 1));
    sorted_[place] = count;
    ++size_;
    return true;
  }

 private:
  static constexpr int kSlotBits = 6;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static_assert(kPlanTeethCounts < kSlots);
  std::array<std::int32_t, kSlots> sorted_ = Padding();
  std::size_t size_ = 0;

  static std::array<std::int32_t, kSlots> Padding() {
    std::array<std::int32_t, kSlots> padding{};
    padding.fill(std::numeric_limits<std::int32_t>::max());
    return padding;
  }
};

// Each place's teeth numbered among the teeth that place holds on the chart's rows, so
// that a set-up, or the places of it in a subset, index one table. `bases` gets each
// place's count of codes, one more than its teeth: that code stands for a place left out.
std::vector<std::vector<Codes>> CodeRows(const std::vector<std::vector<PlanSetUp>>& rows,
                                         Bases& bases) {
  std::array<TeethCodes, kPlaceCount> teeth;
  for (const auto& row : rows) {
    for (const PlanSetUp& setUp : row) {
      for (std::size_t place = 0; place < teeth.size(); ++place) {
        if (!teeth[place].Add(setUp.places[place])) {
          throw std::length_error("the fewest-changes plan takes at most " +
                                  std::to_string(kPlanTeethCounts) + " teeth counts on a place");
        }
      }
    }
  }
  std::vector<std::vector<Codes>> coded(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    coded[r].reserve(rows[r].size());
    for (const PlanSetUp& setUp : rows[r]) {
      Codes codes{};
      for (std::size_t place = 0; place < codes.size(); ++place) {
        codes[place] = static_cast<std::uint8_t>(teeth[place].Place(setUp.places[place]));
      }
      coded[r].push_back(codes);
    }
  }
  for (std::size_t place = 0; place < bases.size(); ++place) {
    bases[place] = static_cast<std::uint32_t>(teeth[place].Size()) + 1;
  }
  return coded;
}

// The least value of the previous row's set-ups plus the changes from each to a set-up of
// the next row, for all of the next row at once. A set-up that agrees with the next one
// on a subset of the places changes at most the others, and exactly those for the subset
// of all the places they agree on; so the least over the subsets, each looked up by
// the next set-up's teeth on it, is exact. Each subset's entry keeps the earliest set-up
// of the least value. A subset of one or two places has few keys: its entries sit in a
// table indexed by them. The others live in a small open-addressed table sized for the
// row's keys, probed by its keys alone. Keeping them in cache is most of the plan's time.
// A place that holds one teeth count over the whole chart (the second middle stud's on a
// chart of up to two pairs) never changes: the subsets are those of the other places.
class LeastChanges {
 public:
  // A subset's key (indexed or hashed) is its offset plus each place's code times the
  // place's multiplier, 0 for the places left out: no branch on the subset.
  LeastChanges(const Bases& bases, std::size_t largestRow) {
    unsigned changing = 0;
    for (int place = 0; place < kPlaceCount; ++place) {
      // One teeth count, and the code for the place left out.
      if (bases[static_cast<std::size_t>(place)] > 2) changing |= 1u << place;
    }
    changingPlaces_ = kSubsetSizes[changing];
    for (const unsigned subset : kSubsetsByFallingSize) {
      if ((subset & ~changing) == 0) byFallingSize_.push_back(subset);
    }
    std::uint32_t indexedSize = 0;
    for (unsigned subset = 0; subset < kSubsets; ++subset) {
      if ((subset & ~changing) != 0) continue;
      subsets_.push_back(subset);
      Weights& weights = weights_[subset];
      std::uint64_t power = 1;
      if (kSubsetSizes[subset] <= kIndexedPlaces) {
        weights.offset = indexedSize;
        for (int place = 0; place < kPlaceCount; ++place) {
          if ((subset & (1u << place)) == 0) continue;
          weights.multipliers[static_cast<std::size_t>(place)] = static_cast<std::uint32_t>(power);
          power *= bases[static_cast<std::size_t>(place)];
        }
        indexedSize += static_cast<std::uint32_t>(power);
        continue;
      }
      ++hashedSubsets_;
      // A place's last code stands for the place left out.
      for (int place = 0; place < kPlaceCount; ++place) {
        if ((changing & (1u << place)) == 0) continue;
        const std::uint32_t base = bases[static_cast<std::size_t>(place)];
        if ((subset & (1u << place)) != 0) {
          weights.multipliers[static_cast<std::size_t>(place)] = static_cast<std::uint32_t>(power);
        } else {
          weights.offset += (base - 1) * static_cast<std::uint32_t>(power);
        }
        power *= base;
      }
      // Six places of many teeth counts each could make more keys than 32 bits hold.
      if (power >= kFreeKey) {
        throw std::length_error("the fewest-changes plan takes too many teeth counts");
      }
    }
    indexed_.resize(indexedSize);
    const std::size_t capacity = HashedCapacity(largestRow);
    hashedKeys_.assign(capacity, kFreeKey);
    hashed_.resize(capacity);
  }

  // Forgets every entry, for the next row, which offers `setUps` set-ups.
  void Clear(std::size_t setUps) {
    for (const std::uint32_t index : usedIndexed_) indexed_[index].changes = kUnreached;
    for (const std::uint32_t slot : usedHashed_) hashedKeys_[slot] = kFreeKey;
    usedIndexed_.clear();
    usedHashed_.clear();
    mask_ = HashedCapacity(setUps) - 1;
  }

  // `fewest`: the fewest changes of any set-up offered for this row. Through a subset of
  // fewer places than it has changes more than that, a set-up gives more changes than
  // the best set-up gives through no place at all: it is not offered there.
  void Offer(const Codes& codes, const Value& value, std::uint32_t index, int fewest) {
    for (const unsigned subset : subsets_) {
      if (value.changes - fewest > kSubsetSizes[subset]) continue;
      Entry& entry = Claim(codes, subset);
      if (entry.changes == kUnreached || value < Value{entry.changes, entry.moves, entry.measure}) {
        entry = {value.measure, value.changes, value.moves, index};
      }
    }
  }

  struct Least {
    Value value;
    std::uint32_t from = 0;
  };
  // `fewest`: the fewest changes of any offered set-up; `reached`: the changes the set-up
  // has already come to by another way. The subsets go from the most places down, and stop
  // where fewer places cannot give as few changes.
  Least For(const Codes& codes, int fewest, int reached = kUnreached) const {
    Least least;
    int size = changingPlaces_;
    for (const unsigned subset : byFallingSize_) {
      if (kSubsetSizes[subset] != size) {
        size = kSubsetSizes[subset];
        if (std::min(least.value.changes, reached) < fewest + changingPlaces_ - size) break;
      }
      const Entry* entry = Find(codes, subset);
      if (entry == nullptr) continue;
      const Value value{entry->changes + changingPlaces_ - size, entry->moves, entry->measure};
      if (value < least.value || (!(least.value < value) && entry->from < least.from)) {
        least = {value, entry->from};
      }
    }
    return least;
  }

 private:
  // Subsets of at most this many places are indexed by their keys.
  static constexpr int kIndexedPlaces = 2;
  // No key reaches it: the constructor checks.
  static constexpr std::uint32_t kFreeKey = std::numeric_limits<std::uint32_t>::max();

  // Free while changes is kUnreached.
  struct Entry {
    double measure = 0;
    int changes = kUnreached;
    int moves = 0;
    std::uint32_t from = 0;
  };

  struct Weights {
    std::uint32_t offset = 0;
    std::array<std::uint32_t, kPlaceCount> multipliers{};
  };

  // At most half full with every key of `setUps` set-ups.
  std::size_t HashedCapacity(std::size_t setUps) const {
    std::size_t capacity = 64;
    while (capacity < 2 * hashedSubsets_ * setUps) capacity *= 2;
    return capacity;
  }

  std::uint32_t Key(const Codes& codes, unsigned subset) const {
    const Weights& weights = weights_[subset];
    std::uint32_t key = weights.offset;
    for (std::size_t place = 0; place < codes.size(); ++place) {
      key += codes[place] * weights.multipliers[place];
    }
    return key;
  }

  // The key's slot, or the free one where it goes; the table is at most half full.
  std::size_t Slot(std::uint32_t key) const {
    std::size_t slot = static_cast<std::uint32_t>(key * 0x9E3779B1u) & mask_;
    while (hashedKeys_[slot] != kFreeKey && hashedKeys_[slot] != key) slot = (slot + 1) & mask_;
    return slot;
  }

  const Entry* Find(const Codes& codes, unsigned subset) const {
    const std::uint32_t key = Key(codes, subset);
    if (kSubsetSizes[subset] <= kIndexedPlaces) {
      return indexed_[key].changes == kUnreached ? nullptr : &indexed_[key];
    }
    const std::size_t slot = Slot(key);
    return hashedKeys_[slot] == kFreeKey ? nullptr : &hashed_[slot];
  }

  // The subset's entry for the codes, taken for this row; free if nothing was offered to it.
  Entry& Claim(const Codes& codes, unsigned subset) {
    const std::uint32_t key = Key(codes, subset);
    if (kSubsetSizes[subset] <= kIndexedPlaces) {
      if (indexed_[key].changes == kUnreached) usedIndexed_.push_back(key);
      return indexed_[key];
    }
    const std::size_t slot = Slot(key);
    if (hashedKeys_[slot] == kFreeKey) {
      hashedKeys_[slot] = key;
      hashed_[slot].changes = kUnreached;
      usedHashed_.push_back(static_cast<std::uint32_t>(slot));
    }
    return hashed_[slot];
  }

  // The subsets of the places that change, in increasing order and from the most places
  // down; how many places change, and how many subsets are hashed.
  std::vector<unsigned> subsets_;
  std::vector<unsigned> byFallingSize_;
  int changingPlaces_ = 0;
  std::size_t hashedSubsets_ = 0;
  std::array<Weights, kSubsets> weights_{};
  std::vector<Entry> indexed_;
  std::vector<std::uint32_t> hashedKeys_;
  std::vector<Entry> hashed_;
  // Taken since the last Clear.
  std::vector<std::uint32_t> usedIndexed_;
  std::vector<std::uint32_t> usedHashed_;
  std::size_t mask_ = 0;
};

struct PassResult {
  std::vector<std::size_t> plan;
  Value value;
};

// The levers moved between two settings, as `settings` name them; none without a box.
class Levers {
 public:
  explicit Levers(const std::vector<LeverPositions>& settings) : settings_(settings) {}
  int Moves(std::uint16_t from, std::uint16_t to) const {
    if (from == to) return 0;
    return static_cast<int>(LeverMoves(settings_[from], settings_[to]));
  }
  // The first row sets every lever.
  int Set(std::uint16_t setting) const {
    return settings_.empty() ? 0 : static_cast<int>(settings_[setting].size());
  }
  std::size_t Settings() const { return std::max<std::size_t>(settings_.size(), 1); }

 private:
  const std::vector<LeverPositions>& settings_;
};

// A row's reached set-ups of one setting: the levers move alike from all of them to a
// set-up of the next row, so the places alone decide among them, as LeastChanges weighs.
struct SettingGroup {
  std::uint16_t setting = 0;
  std::vector<std::uint32_t> setUps;
  Value fewest;  // the least value of its set-ups
};

std::vector<SettingGroup> GroupBySetting(const std::vector<PlanSetUp>& row,
                                         const std::vector<Value>& values,
                                         std::vector<std::uint32_t>& groupOf) {
  std::vector<SettingGroup> groups;
  for (std::size_t n = 0; n < row.size(); ++n) {
    if (values[n].changes == kUnreached) continue;
    std::uint32_t& group = groupOf[row[n].setting];
    if (group == kNoGroup) {
      group = static_cast<std::uint32_t>(groups.size());
      groups.push_back({row[n].setting, {}, values[n]});
    }
    groups[group].setUps.push_back(static_cast<std::uint32_t>(n));
    groups[group].fewest = std::min(groups[group].fewest, values[n]);
  }
  for (const SettingGroup& group : groups) groupOf[group.setting] = kNoGroup;
  // The most promising first, so that the bound below passes over the rest.
  std::sort(groups.begin(), groups.end(),
            [](const SettingGroup& a, const SettingGroup& b) { return a.fewest < b.fewest; });
  return groups;
}

// The plan of the least value, where a set-up adds its error to the measure by `combine`
// and set-ups of error above `limit` are left out. `from` is room for the way back.
template <typename Combine>
PassResult Pass(const std::vector<std::vector<PlanSetUp>>& rows,
                const std::vector<std::vector<Codes>>& codes, const Levers& levers,
                LeastChanges& least, std::vector<std::vector<std::uint32_t>>& from, double limit,
                Combine combine) {
  std::vector<Value> previous;
  std::vector<Value> current;
  std::vector<std::uint32_t> groupOf(levers.Settings(), kNoGroup);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    current.assign(rows[r].size(), Value{});
    from[r].assign(rows[r].size(), 0);
    if (r == 0) {
      for (std::size_t n = 0; n < rows[r].size(); ++n) {
        const PlanSetUp& setUp = rows[r][n];
        if (setUp.error > limit) continue;
        current[n] = {PlaceCount(ChangedPlaces(PlaceTeeth{}, setUp.places)),
                      levers.Set(setUp.setting), combine(0.0, setUp.error)};
      }
      std::swap(previous, current);
      continue;
    }
    for (const SettingGroup& group : GroupBySetting(rows[r - 1], previous, groupOf)) {
      const int fewest = group.fewest.changes;
      least.Clear(group.setUps.size());
      for (const std::uint32_t n : group.setUps)
        least.Offer(codes[r - 1][n], previous[n], n, fewest);
      for (std::size_t n = 0; n < rows[r].size(); ++n) {
        const PlanSetUp& setUp = rows[r][n];
        if (setUp.error > limit) continue;
        const int moves = levers.Moves(group.setting, setUp.setting);
        Value& value = current[n];
        // No set-up of the group comes to fewer changes, or as few with fewer moves.
        if (value.changes < fewest ||
            (value.changes == fewest && value.moves < group.fewest.moves + moves)) {
          continue;
        }
        const LeastChanges::Least entry = least.For(codes[r][n], fewest, value.changes);
        if (entry.value.changes == kUnreached) continue;
        const Value reached{entry.value.changes, entry.value.moves + moves,
                            combine(entry.value.measure, setUp.error)};
        // Of equal values, the earliest set-up before, whichever group it is in.
        if (reached < value || (!(value < reached) && entry.from < from[r][n])) {
          value = reached;
          from[r][n] = entry.from;
        }
      }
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

std::vector<std::size_t> FewestChangesPlan(const std::vector<std::vector<PlanSetUp>>& rows,
                                           const std::vector<LeverPositions>& settings) {
  if (rows.empty()) return {};
  Bases bases{};
  const std::vector<std::vector<Codes>> codes = CodeRows(rows, bases);
  std::size_t largestRow = 0;
  for (const auto& row : rows) largestRow = std::max(largestRow, row.size());
  LeastChanges least(bases, largestRow);
  std::vector<std::vector<std::uint32_t>> from(rows.size());
  const Levers levers(settings);
  // The least changes and lever moves and, among plans with them, the least largest error:
  // a score that only grows along a plan, so one pass finds it.
  const double any = std::numeric_limits<double>::infinity();
  const PassResult largest = Pass(rows, codes, levers, least, from, any,
                                  [](double x, double e) { return std::max(x, e); });
  // The total error alone does not grow in step with the largest, so a second pass takes
  // the least total among set-ups no worse than that largest error; its changes and moves
  // cannot be fewer, and a plan with the first pass's score is among those it weighs.
  return Pass(rows, codes, levers, least, from, largest.value.measure,
              [](double x, double e) { return x + e; })
      .plan;
}

PlanScore ScorePlan(const std::vector<std::vector<PlanSetUp>>& rows,
                    const std::vector<std::size_t>& plan,
                    const std::vector<LeverPositions>& settings) {
  const Levers levers(settings);
  PlanScore score;
  PlaceTeeth previous{};
  for (std::size_t r = 0; r < plan.size(); ++r) {
    const PlanSetUp& setUp = rows[r][plan[r]];
    score.changes += PlaceCount(ChangedPlaces(previous, setUp.places));
    score.leverMoves += r == 0 ? levers.Set(setUp.setting)
                               : levers.Moves(rows[r - 1][plan[r - 1]].setting, setUp.setting);
    score.largestError = std::max(score.largestError, setUp.error);
    score.totalError += setUp.error;
    previous = setUp.places;
  }
  return score;
}

}  // namespace kestrova::chart
