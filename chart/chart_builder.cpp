#include "chart/chart_builder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "chart/fewest_changes.h"
#include "chart/row_reach.h"
#include "chart/shown_trains.h"
#include "platform/exception.h"

namespace kestrova::chart {

namespace {

// A train, the way it goes on the shafts, and how that fits the lathe's geometry.
struct SetUp {
  GearTrain train;
  ShaftSetup setup;
  FitCheck fit;
  // With geometry, a three-pair set-up that does not fit on the two middle studs; `fit`
  // says nothing of three pairs. A flag, not the fit, keeps a set-up small and plain to
  // copy: the plan weighs millions of them. The shown set-ups are fitted again.
  bool misfitOnTwoStuds = false;

  bool Fits() const { return !misfitOnTwoStuds && fit.Fits(); }
};

PlaceSet ChangesFrom(const std::optional<ShaftSetup>& previous, const ShaftSetup& next) {
  return previous ? ChangedPlaces(*previous, next) : FilledPlaces(next);
}

// How trains go on one lathe.
class Mounting {
  static constexpr std::size_t kCompoundWays = 4;

 public:
  Mounting(const Lathe& lathe, const ChartOptions& options)
      : teeth_(lathe.teeth), geometry_(options.geometry), allTrains_(options.allTrains) {}

  // Only trains with a set-up that fits may be set up.
  bool Filters() const { return geometry_ && !allTrains_; }

  // The ways a train may go on, in the order of Arrangements and, for a simple train, of
  // its idler's teeth. Without geometry every arrangement, the idler unnamed; with it
  // those that fit with each idler that fits, or, where none does and every train may be
  // set up, the one that breaks the fewest rules.
  std::vector<SetUp> SetUpsOf(const GearTrain& train) const {
    std::vector<SetUp> setUps;
    VisitSetUps(train, [&](const SetUp& setUp) {
      // Room for a compound train's every way at once: the plan asks for tens of thousands.
      if (setUps.empty()) setUps.reserve(kCompoundWays);
      setUps.push_back(setUp);
    });
    return setUps;
  }

  // Hands `visit` each of SetUpsOf in turn without gathering them: a chart with a gearbox
  // weighs the ways of thousands of tied trains a row.
  template <typename Visit>
  void VisitSetUps(const GearTrain& train, Visit visit) const {
    bool any = false;
    VisitFitting(train, [&](const SetUp& setUp) {
      any = true;
      visit(setUp);
      return false;
    });
    if (!any && geometry_ && allTrains_) visit(Unfitting(train));
  }

  // Stops at the first way that fits: most trains asked about do not, and those that do
  // need not be tried every way.
  bool GoesOn(const GearTrain& train) const {
    return !Filters() || VisitFitting(train, [](const SetUp&) { return true; });
  }

  // A train that does not fit, in the arrangement that breaks the fewest rules (for three
  // pairs, whose check gets furthest), the first of equals.
  SetUp Unfitting(const GearTrain& train) const {
    if (train.kind == TrainKind::kThreePair) {
      std::optional<SetUp> chosen;
      int passed = 0;
      for (const ShaftSetup& setup : Arrangements(train)) {
        const TwoStudFit fit = FitTwoStuds(TwoStudSetupOf(setup), *geometry_);
        if (!chosen || fit.check.passed > passed) {
          chosen = SetUp{train, setup, {}, true};
          passed = fit.check.passed;
        }
      }
      return *chosen;
    }
    const Fitting fitting = FitTrain(train, teeth_, *geometry_);
    return {train, fitting.setup, fitting.check, false};
  }

  bool HasGeometry() const { return geometry_.has_value(); }

  // Whether the ways of trains with the same pairs (MountedPairs) are the same: not where
  // a train that does not fit goes on the first way that breaks the fewest rules, which
  // the order of its gears decides.
  bool PairsShareWays() const { return !geometry_ || !allTrains_; }

 private:
  GearTeeth teeth_;
  // Hands `visit` the ways of SetUpsOf that fit, until it returns true; whether it did.
  template <typename Visit>
  bool VisitFitting(const GearTrain& train, Visit visit) const {
    const Arrangements arrangements(train);
    if (!geometry_) {
      return std::any_of(arrangements.begin(), arrangements.end(), [&](const ShaftSetup& setup) {
        return visit(SetUp{train, setup, {}, false});
      });
    }
    if (train.kind == TrainKind::kThreePair) {
      return std::any_of(arrangements.begin(), arrangements.end(), [&](const ShaftSetup& setup) {
        return FitTwoStuds(TwoStudSetupOf(setup), *geometry_).check.Fits() &&
               visit(SetUp{train, setup, {}, false});
      });
    }
    const auto fits = [&](const ShaftSetup& setup) {
      const FitCheck fit = CheckFit(setup, *geometry_);
      return fit.Fits() && visit(SetUp{train, setup, fit, false});
    };
    if (train.kind == TrainKind::kSimple) {
      for (const int idler : IdlerTeeth(train, teeth_)) {
        ShaftSetup setup = arrangements[0];
        setup.idler = idler;
        if (fits(setup)) return true;
      }
      return false;
    }
    return std::any_of(arrangements.begin(), arrangements.end(), fits);
  }

  std::optional<Geometry> geometry_;
  bool allTrains_;
};

// Where the key is equal, the earlier set-up.
template <typename Key>
SetUp FirstLeast(const std::vector<SetUp>& setUps, Key key) {
  const SetUp* least = &setUps.front();
  auto leastKey = key(*least);
  for (const SetUp& setUp : setUps) {
    const auto setUpKey = key(setUp);
    if (setUpKey < leastKey) {
      least = &setUp;
      leastKey = setUpKey;
    }
  }
  return *least;
}

// The way of a train that fits, then with the fewest changes from the previous set-up,
// the earliest of equals.
SetUp NearestSetUp(const Mounting& mounting, const GearTrain& train,
                   const std::optional<ShaftSetup>& previous) {
  return FirstLeast(mounting.SetUpsOf(train), [&](const SetUp& setUp) {
    return std::pair(!setUp.Fits(), PlaceCount(ChangesFrom(previous, setUp.setup)));
  });
}

// Speed: the fewest places a compound or three-pair train can change from `previous`, from
// where its gears may go at all. Every way of it (Arrangements) puts its drivers on the
// stud and the middle studs' out places and its driven gears on their in places and the
// leadscrew, so that most of the thousands of trains a box ties on a row are passed over
// without trying their ways. A three-pair train's leadscrew gear is counted in the stud's
// plane, as TeethByPlace counts it.
int FewestChangesOf(const GearTrain& train, const PlaceTeeth& previous) {
  // Two pairs unrolled: a box ties thousands of compound trains a row.
  if (train.kind != TrainKind::kThreePair) {
    const auto lost = [](std::int32_t had, std::int32_t one, std::int32_t other) {
      return had != one && had != other ? 1 : 0;
    };
    // Without a second middle stud its places hold nothing.
    return lost(previous[0], train.driverC, train.driverD) +
           lost(previous[1], train.drivenA, train.drivenB) +
           lost(previous[2], train.driverC, train.driverD) + (previous[3] != 0 ? 1 : 0) +
           (previous[4] != 0 ? 1 : 0) + lost(previous[5], train.drivenA, train.drivenB);
  }
  const std::array<std::int32_t, 3> drivers{train.driverC, train.driverD, train.driverF};
  const std::array<std::int32_t, 3> driven{train.drivenA, train.drivenB, train.drivenE};
  const auto lost = [](std::int32_t had, const std::array<std::int32_t, 3>& gears,
                       std::int32_t sign) {
    return std::none_of(gears.begin(), gears.end(),
                        [&](std::int32_t gear) { return had == sign * gear; })
               ? 1
               : 0;
  };
  return lost(previous[0], drivers, 1) + lost(previous[1], driven, 1) +
         lost(previous[2], drivers, 1) + lost(previous[3], driven, 1) +
         lost(previous[4], drivers, 1) + lost(previous[5], driven, -1);
}

// Among trains of the smallest error and their ways on: the fewest pairs first (a row
// filtered by the fit may tie a three-pair train with a compound one), then one that fits,
// then the fewest changes from the previous set-up, then the fewest lever moves, then the
// query's order of trains, then the order of the ways. The ties are considered one by one
// in any order, the query's order deciding only between equal keys, rather than sorted.
class TieChooser {
 public:
  TieChooser(const DriveQuery& query, const Mounting& mounting,
             const std::optional<ShaftSetup>& previous,
             const std::optional<LeverPositions>& previousLevers)
      : query_(query),
        mounting_(mounting),
        previousLevers_(previousLevers),
        before_(previous ? TeethByPlace(*previous) : PlaceTeeth{}),
        leverMoves_(query.BoxRatios().size(), -1) {}

  // ChangesFrom's places to count from: none filled before the first set-up.
  const PlaceTeeth& Before() const { return before_; }

  // The levers the ratio's nearest setting moves from the previous set-up's; none on the
  // first. A box's many ratios may tie a row's best by the thousand: each ratio's are
  // counted once.
  int LeverMovesTo(std::uint16_t boxRatio) {
    int& moves = leverMoves_[boxRatio];
    if (moves < 0) {
      moves = previousLevers_
                  ? static_cast<int>(LeverMoves(*previousLevers_,
                                                query_.NearestSetting(boxRatio, previousLevers_)))
                  : 0;
    }
    return moves;
  }

  // Whether a compound train that fits, with at least these changes and lever moves, may
  // still be chosen.
  bool CompoundMayWin(int changes, int leverMoves) const {
    return !least_ || Key{2, false, changes, leverMoves} <= leastKey_;
  }

  void Consider(const GearTrain& train) {
    const int pairs = PairsOf(train.kind);
    const int moves = LeverMovesTo(train.boxRatio);
    if (pairs > 1 && !MayWin(train, Key{pairs, false, FewestChangesOf(train, before_), moves})) {
      return;
    }
    mounting_.VisitSetUps(train, [&](const SetUp& setUp) {
      const Key key{pairs, !setUp.Fits(),
                    PlaceCount(ChangedPlaces(before_, TeethByPlace(setUp.setup))), moves};
      // Of one train's ways the earlier stays, as `train` does not rank before itself.
      if (MayWin(train, key)) {
        least_ = setUp;
        leastKey_ = key;
      }
    });
  }

  const SetUp& Chosen() const { return *least_; }

 private:
  using Key = std::tuple<int, bool, int, int>;
  // Whether a train whose every way has at least `key` can still be chosen.
  bool MayWin(const GearTrain& train, const Key& key) const {
    return !least_ || key < leastKey_ || (key == leastKey_ && RanksBefore(train, least_->train));
  }

  const DriveQuery& query_;
  const Mounting& mounting_;
  const std::optional<LeverPositions>& previousLevers_;
  PlaceTeeth before_;
  std::vector<int> leverMoves_;
  std::optional<SetUp> least_;
  Key leastKey_;
};

SetUp BestOfTies(const DriveQuery& query, const Mounting& mounting,
                 const std::vector<GearTrain>& ties, const std::optional<ShaftSetup>& previous,
                 const std::optional<LeverPositions>& previousLevers) {
  TieChooser chooser(query, mounting, previous, previousLevers);
  for (const GearTrain& train : ties) chooser.Consider(train);
  return chooser.Chosen();
}

// BestOfTies over ties not yet computed, which a box's exact rows have by the thousand: each
// group's least gear changes are bounded from the pairs of its products, and only the
// groups whose bound may still win, least first, are computed and weighed train by train.
SetUp BestOfExactTies(const DriveQuery& query, const Mounting& mounting, const ExactTies& ties,
                      const std::optional<ShaftSetup>& previous,
                      const std::optional<LeverPositions>& previousLevers) {
  TieChooser chooser(query, mounting, previous, previousLevers);
  const std::vector<ExactTies::Group>& groups = ties.Groups();
  std::vector<GearTrain> trains;
  // A simple train ties before any of two pairs.
  for (const ExactTies::Group& group : groups) {
    if (ties.Simple(group)) ties.AddTies(group, trains);
  }
  if (!trains.empty()) {
    for (const GearTrain& train : trains) chooser.Consider(train);
    return chooser.Chosen();
  }
  // FewestChangesOf of two pairs, split between the driven pair and the driver pair.
  const PlaceTeeth& before = chooser.Before();
  const std::vector<std::int32_t>& teeth = ties.DistinctTeeth();
  const auto fewestLost = [&](std::span<const GearPair> pairs, std::int32_t one,
                              std::int32_t other) {
    int fewest = 2;
    for (const GearPair& pair : pairs) {
      const std::int32_t first = teeth[pair.first], second = teeth[pair.second];
      fewest = std::min(fewest, (one != first && one != second ? 1 : 0) +
                                    (other != first && other != second ? 1 : 0));
    }
    return fewest;
  };
  const int middle2 = (before[3] != 0 ? 1 : 0) + (before[4] != 0 ? 1 : 0);
  constexpr std::pair<int, int> kDone{std::numeric_limits<int>::max(), 0};
  std::vector<std::pair<int, int>> bounds(groups.size(), kDone);
  for (std::size_t n = 0; n < groups.size(); ++n) {
    if (ties.Simple(groups[n])) continue;
    bounds[n] = {fewestLost(ties.DrivenPairs(groups[n]), before[1], before[5]) +
                     fewestLost(ties.DriverPairs(groups[n]), before[0], before[2]) + middle2,
                 chooser.LeverMovesTo(groups[n].ratio)};
  }
  while (true) {
    const std::pair<int, int> least = *std::min_element(bounds.begin(), bounds.end());
    if (least == kDone || !chooser.CompoundMayWin(least.first, least.second)) break;
    for (std::size_t n = 0; n < groups.size(); ++n) {
      if (bounds[n] != least) continue;
      trains.clear();
      ties.AddTies(groups[n], trains);
      for (const GearTrain& train : trains) chooser.Consider(train);
      bounds[n] = kDone;
    }
  }
  return chooser.Chosen();
}

// A row's first trains in the query's order that can go on, and beside them those tied
// with the first.
struct RankedTrains {
  std::vector<GearTrain> best;
  std::vector<GearTrain> tiedWithFirst;
};

using TrainFilter = std::function<bool(const GearTrain&)>;

// Teeth counts, by place or by a train's positions, and a set-up's setting beside them.
struct TeethHash {
  template <std::size_t kCounts>
  std::size_t operator()(const std::array<std::int32_t, kCounts>& teeth) const {
    std::size_t hash = 0;
    for (const std::int32_t count : teeth) hash = hash * 1000003u ^ static_cast<std::size_t>(count);
    return hash;
  }
};

// A train's gears as the ways it goes on see them: the driven gears and the drivers, each
// smallest first. A compound train with either pair swapped goes on the same ways, as four
// trains of one error, and a three-pair train in any order of either three; a simple
// train's B and C are 0, which no compound train's are, and only a three-pair train's E
// and F are not 0.
inline constexpr std::size_t kMountedGears = 6;
using MountedGears = std::array<std::int32_t, kMountedGears>;
MountedGears MountedPairs(const GearTrain& train) {
  // Asked of every train a chart weighs: three swaps, not a sort.
  const auto ordered = [](std::int32_t x, std::int32_t y, std::int32_t z) {
    if (x > y) std::swap(x, y);
    if (y > z) std::swap(y, z);
    if (x > y) std::swap(x, y);
    return std::array{x, y, z};
  };
  const auto driven = ordered(train.drivenE, train.drivenA, train.drivenB);
  const auto drivers = ordered(train.driverF, train.driverC, train.driverD);
  return {driven[0], driven[1], driven[2], drivers[0], drivers[1], drivers[2]};
}

// Mounting::GoesOn remembered by MountedPairs, in an open-addressed table kept at most half
// full: a node-based map cost as much as the fitting it saved.
class PairsThatGoOn {
 public:
  explicit PairsThatGoOn(const Mounting& mounting) : mounting_(mounting), slots_(64) {}

  bool Ask(const GearTrain& train) {
    const MountedGears pairs = MountedPairs(train);
    Slot& slot = slots_[Find(pairs)];
    if (slot.used) return slot.goesOn;
    const bool goesOn = mounting_.GoesOn(train);
    slot = {pairs, goesOn, true};
    // Growing moves every slot: the answer is taken before it.
    if (++used_ * 2 > slots_.size()) Grow();
    return goesOn;
  }

 private:
  struct Slot {
    MountedGears pairs{};
    bool goesOn = false;
    bool used = false;
  };

  std::size_t Find(const MountedGears& pairs) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t spread = TeethHash{}(pairs)*std::uint64_t{0x9E3779B97F4A7C15u};
    std::size_t index = static_cast<std::size_t>(spread >> 20) & mask;
    while (slots_[index].used && slots_[index].pairs != pairs) index = (index + 1) & mask;
    return index;
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.used) slots_[Find(slot.pairs)] = slot;
    }
  }

  const Mounting& mounting_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Whether a caller of TrainsThatGoOn looks at the trains tied with the first: the plan does
// not, and seeing past a row's thousands of exact ties of three pairs costs it dear.
enum class Ties { kListed, kUnlisted };

// The first `count` trains of a row that can go on, and `also` takes where given, and
// unless `ties` says not, every one tied with the first; fewer where the row has fewer with
// an error below `below`. The query is asked for more while trains left out take their
// places.
RankedTrains TrainsThatGoOn(const DriveQuery& query, const Mounting& mounting, double wantedTpi,
                            std::size_t count, double below, const TrainFilter& also = {},
                            Ties ties = Ties::kListed) {
  if (!mounting.Filters() && !also) {
    if (ties == Ties::kUnlisted) return {query.Best(wantedTpi, count), {}};
    auto [best, tiedWithFirst] = query.BestWithTies(wantedTpi, count);
    return {std::move(best), std::move(tiedWithFirst)};
  }
  RankedTrains ranked;
  // Whether each train's pairs go on, fitted once for the four trains that share them and
  // for every time the query is asked again.
  PairsThatGoOn goesOn(mounting);
  const auto keeps = [&](const GearTrain& train) {
    return (!also || also(train)) && goesOn.Ask(train);
  };
  // A row cut exactly through many of a gearbox's ratios ties hundreds of trains: where
  // `count` of the ties go on, they are the row's first trains, and asking for ever more
  // trains to see past them is not needed.
  std::vector<GearTrain> tied = query.BestWithTies(wantedTpi, 1).tiedWithFirst;
  std::erase_if(tied, [&](const GearTrain& train) { return !keeps(train); });
  if (tied.size() >= std::max<std::size_t>(count, 1)) {
    ranked.best = FirstRankedOf(tied, count);
    if (ties == Ties::kListed) ranked.tiedWithFirst = std::move(tied);
    return ranked;
  }
  for (std::size_t asked = std::max<std::size_t>(count, 16);; asked *= 4) {
    // `also` first: it is cheaper than fitting the train every way.
    BestTrainQuery::KeptTrains trains = query.BestKept(wantedTpi, asked, keeps, count);
    ranked.best = std::move(trains.kept);
    const bool allSeen = trains.looked < asked || !(trains.last.errorPercent < below);
    const bool tiesSeen =
        !ranked.best.empty() && ranked.best.size() >= count &&
        (ties == Ties::kUnlisted || trains.last.errorPercent > ranked.best.front().errorPercent);
    if (allSeen || tiesSeen) break;
  }
  for (const GearTrain& train : ranked.best) {
    if (ties == Ties::kListed && train.errorPercent == ranked.best.front().errorPercent) {
      ranked.tiedWithFirst.push_back(train);
    }
  }
  if (ranked.best.size() > count) ranked.best.resize(count);
  return ranked;
}

// The teeth of a train's gears, smallest first, whatever their places.
std::array<std::int32_t, 6> GearsOf(const GearTrain& train) {
  std::array<std::int32_t, 6> gears{train.drivenE, train.driverF, train.drivenA,
                                    train.drivenB, train.driverC, train.driverD};
  // E and F are 0 but in three pairs, and stay first.
  std::sort(gears.begin() + (train.kind == TrainKind::kThreePair ? 0 : 2), gears.end());
  return gears;
}

// The first train, then up to `alternatives` of the best-ranked trains that can go on
// whose gears differ from its and from each other's. `ranked` holds the first of them, and
// `ties` or `exactTies` those tied with the first; more are asked for while they repeat
// gears.
std::vector<GearTrain> WithAlternatives(const DriveQuery& query, const Mounting& mounting,
                                        double wantedTpi, const GearTrain& first,
                                        std::vector<GearTrain> ranked,
                                        const std::vector<GearTrain>& ties,
                                        const std::optional<ExactTies>& exactTies,
                                        std::size_t alternatives) {
  std::vector<GearTrain> trains{first};
  std::vector<std::array<std::int32_t, 6>> shown{GearsOf(first)};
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
    if (trains.size() > alternatives || looked < ranked.size() || ranked.empty()) return trains;
    const std::size_t asked = ranked.size();
    // Speed: where the ties hold as many, they are the first trains, as TrainsThatGoOn
    // takes them too; a box ties thousands, and asking every ratio again is spared.
    std::vector<GearTrain> firstTies =
        exactTies ? exactTies->First(asked * 4) : FirstRankedOf(ties, asked * 4);
    ranked = firstTies.size() == asked * 4 ? std::move(firstTies)
                                           : TrainsThatGoOn(query, mounting, wantedTpi, asked * 4,
                                                            std::numeric_limits<double>::infinity())
                                                 .best;
    if (ranked.size() == asked) return trains;
  }
}

// Every train within the row's reach, in the query's order, whether it goes on or not.
std::vector<GearTrain> TrainsWithin(const DriveQuery& query, const RowReach& reach) {
  std::vector<GearTrain> within = query.Within(reach.wantedTpi, reach.SearchPercent());
  std::erase_if(within, [&reach](const GearTrain& train) { return !reach.Accepts(train); });
  return within;
}

// The box's settings as the plan names them (none without a box), and which of them it
// weighs for each of the query's ratios: at most kPlanSettingsPerRatio, the first in the
// box's order.
struct PlanSettings {
  std::vector<LeverPositions> positions;
  std::vector<std::vector<std::uint16_t>> ofRatio;
};

PlanSettings SettingsOfRatios(const DriveQuery& query, const Gearbox& box) {
  PlanSettings settings;
  const std::vector<ExactRatio>& ratios = query.BoxRatios();
  settings.ofRatio.resize(ratios.size());
  if (box.levers.empty()) {
    settings.ofRatio.front() = {0};
    return settings;
  }
  for (GearboxSetting& setting : GearboxSettings(box)) {
    const auto ratio = std::find(ratios.begin(), ratios.end(), setting.ratio);
    std::vector<std::uint16_t>& ofRatio =
        settings.ofRatio[static_cast<std::size_t>(ratio - ratios.begin())];
    if (ofRatio.size() == kPlanSettingsPerRatio) continue;
    ofRatio.push_back(static_cast<std::uint16_t>(settings.positions.size()));
    settings.positions.push_back(std::move(setting.positions));
  }
  return settings;
}

// A set-up's places and its setting, each weighed once on a row.
std::array<std::int32_t, kPlaceCount + 1> PlannedKey(const PlaceTeeth& places,
                                                     std::uint16_t setting) {
  std::array<std::int32_t, kPlaceCount + 1> key{};
  std::copy(places.begin(), places.end(), key.begin());
  key.back() = setting;
  return key;
}

// What the fewest-changes plan weighs for each row it plans: its set-ups within reach, or
// for a row out of reach those of the nearest trains, each with every setting of its ratio
// the plan weighs, each row's cut at `perRow` set-ups or kPlanSettingsPerRow settings. A row
// whose trains cannot go on is left out of the plan.
struct PlanRows {
  std::vector<std::size_t> rows;  // the rows planned
  std::vector<std::vector<PlanSetUp>> weighed;
  std::vector<std::vector<SetUp>> setUps;
  std::vector<std::size_t> cutAt;  // the set-ups weighed of a row that has more, else 0
};

// ✓: the train keeps the row's class at the normal length of engagement.
bool KeepsClass(double wantedTpi, const GearTrain& train,
                const std::vector<NamedTolerance>& tolerances) {
  return JudgeTrain(wantedTpi, train.tpi, tolerances).strictest.engagementOk.value_or(false);
}

// What the plan may weigh on one row: `inClass` keeps it to trains that keep the row's
// class, those of `tolerances`.
struct PlanRowRule {
  const RowReach* reach = nullptr;
  const std::vector<NamedTolerance>* tolerances = nullptr;
  bool inClass = false;
};

PlanRows PlanCandidates(const DriveQuery& query, const Mounting& mounting,
                        const PlanSettings& settings, const std::vector<PlanRowRule>& rules,
                        std::size_t perRow) {
  PlanRows plan;
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const PlanRowRule& rule = rules[r];
    const RowReach& reach = *rule.reach;
    const double wanted = reach.wantedTpi;
    double below = reach.SearchPercent();
    TrainFilter inClass;
    if (rule.inClass) {
      // A row kept to its class weighs only its trains in class, and looks no further than
      // the class's whole tolerance, which ✓ never exceeds: on most rows far fewer than
      // the error allows, so that the plan weighs every one where it once weighed the
      // first of many.
      below =
          std::min(below, ReachOf(wanted, reach.maxErrorPercent, rule.tolerances).SearchPercent());
      inClass = [&reach, &rule, wanted, below](const GearTrain& train) {
        return train.errorPercent < below && reach.Accepts(train) &&
               KeepsClass(wanted, train, *rule.tolerances);
      };
    }
    // One train more than the set-ups kept tells whether the row has more.
    std::vector<GearTrain> trains =
        TrainsThatGoOn(query, mounting, wanted, perRow + 1, below, inClass, Ties::kUnlisted).best;
    std::erase_if(trains, [&](const GearTrain& train) { return !reach.Accepts(train); });
    const bool within = !trains.empty();
    if (!within) {
      // With geometry, a row whose trains within reach do not fit is no set-up.
      if (mounting.Filters() && !TrainsWithin(query, reach).empty()) continue;
      trains = TrainsThatGoOn(query, mounting, wanted, 1, std::numeric_limits<double>::infinity())
                   .tiedWithFirst;
      std::sort(trains.begin(), trains.end(), RankOrder{});
      if (rule.inClass) {
        std::erase_if(trains, [&](const GearTrain& train) {
          return !KeepsClass(wanted, train, *rule.tolerances);
        });
      }
    }
    if (trains.empty()) continue;
    std::size_t cutAt = trains.size() > perRow ? perRow : 0;
    std::vector<std::uint16_t> rowSettings;
    std::vector<PlanSetUp> weighed;
    std::vector<SetUp> setUps;
    std::unordered_set<std::array<std::int32_t, kPlaceCount + 1>, TeethHash> seen;
    seen.reserve(std::min(trains.size(), perRow) * 2);
    // A train whose pairs and box ratio an earlier one shares has every way seen already;
    // through another ratio its ways go with other settings.
    std::unordered_set<std::array<std::int32_t, kMountedGears + 1>, TeethHash> pairsSeen;
    pairsSeen.reserve(std::min(trains.size(), perRow));
    for (const GearTrain& train : trains) {
      // A row already cut and full gains nothing from the trains left.
      if (cutAt != 0 && setUps.size() == perRow) break;
      if (mounting.PairsShareWays()) {
        std::array<std::int32_t, kMountedGears + 1> key{};
        const MountedGears pairs = MountedPairs(train);
        std::copy(pairs.begin(), pairs.end(), key.begin());
        key.back() = train.boxRatio;
        if (!pairsSeen.insert(key).second) continue;
      }
      // The plan's time grows with the settings of a row times its set-ups: a train that
      // would bring more settings ends the row.
      const std::vector<std::uint16_t>& ofRatio = settings.ofRatio[train.boxRatio];
      for (const std::uint16_t setting : ofRatio) {
        if (std::find(rowSettings.begin(), rowSettings.end(), setting) == rowSettings.end()) {
          rowSettings.push_back(setting);
        }
      }
      if (rowSettings.size() > kPlanSettingsPerRow) {
        cutAt = setUps.size();
        break;
      }
      for (const SetUp& setUp : mounting.SetUpsOf(train)) {
        const PlaceTeeth places = TeethByPlace(setUp.setup);
        for (const std::uint16_t setting : ofRatio) {
          // Trains with a pair swapped go on the same way: one set-up, the best-ranked train.
          if (!seen.insert(PlannedKey(places, setting)).second) continue;
          if (setUps.size() == perRow) {
            cutAt = perRow;
            break;
          }
          // A row out of reach adds the same error whichever of its nearest trains it takes.
          weighed.push_back({places, within ? train.errorPercent : 0, setting});
          setUps.push_back(setUp);
        }
        if (cutAt != 0 && setUps.size() == perRow) break;
      }
    }
    // Kept for the whole plan: at their size, not their growth's.
    weighed.shrink_to_fit();
    setUps.shrink_to_fit();
    plan.rows.push_back(r);
    plan.weighed.push_back(std::move(weighed));
    plan.setUps.push_back(std::move(setUps));
    plan.cutAt.push_back(cutAt);
  }
  return plan;
}

// The most rows a chart shows still leave each a choice worth planning.
static_assert(kPlanSetUpsPerChart / kMostShownTrains >= 16);

std::size_t PlanSetUpsPerRow(std::size_t rows) {
  return std::min(kPlanSetUpsPerRow, kPlanSetUpsPerChart / rows);
}

// The plan's set-up for each row with its levers (none without a box), and how many
// set-ups it weighed where it cut a row; none for a row it leaves out.
struct Planned {
  std::optional<SetUp> setUp;
  std::optional<LeverPositions> levers;
  std::size_t cutAt = 0;
};

std::vector<Planned> PlanSetUps(const DriveQuery& query, const Mounting& mounting,
                                const Gearbox& box, const std::vector<PlanRowRule>& rules) {
  std::vector<Planned> planned(rules.size());
  if (rules.empty()) return planned;
  const std::size_t perRow = PlanSetUpsPerRow(rules.size());
  const PlanSettings settings = SettingsOfRatios(query, box);
  const PlanRows candidates = PlanCandidates(query, mounting, settings, rules, perRow);
  const std::vector<std::size_t> plan = FewestChangesPlan(candidates.weighed, settings.positions);
  for (std::size_t n = 0; n < plan.size(); ++n) {
    Planned& row = planned[candidates.rows[n]];
    row.setUp = candidates.setUps[n][plan[n]];
    if (!settings.positions.empty()) {
      row.levers = settings.positions[candidates.weighed[n][plan[n]].setting];
    }
    row.cutAt = candidates.cutAt[n];
  }
  return planned;
}

// A row's trains that can go on, as the chart shows them: the first ones and those tied
// with the first, or where a box cuts the row exactly, its ties not yet computed; with
// geometry, the best train whether it goes on or not.
struct RowTrains {
  std::vector<GearTrain> ranked;
  std::vector<GearTrain> ties;
  std::optional<GearTrain> best;
  std::optional<ExactTies> exactTies;
};

// What a row sets up, and whether it is the best train that cannot go on.
struct RowSetUp {
  std::optional<SetUp> setUp;
  bool noTrainFits = false;
};

// The row's own set-up, without a plan: its best train, nearest the previous set-up.
std::optional<SetUp> BestSetUp(const DriveQuery& query, const Mounting& mounting,
                               const RowReach& reach, bool withinTolerance, const RowTrains& trains,
                               const std::optional<ShaftSetup>& previous,
                               const std::optional<LeverPositions>& previousLevers) {
  if (trains.ranked.empty()) return std::nullopt;
  SetUp setUp = trains.exactTies
                    ? BestOfExactTies(query, mounting, *trains.exactTies, previous, previousLevers)
                    : BestOfTies(query, mounting, trains.ties, previous, previousLevers);
  if (withinTolerance && !reach.Accepts(setUp.train)) {
    // Within tolerance, a train of larger error may be within where the smallest is not.
    std::vector<GearTrain> within = TrainsWithin(query, reach);
    std::erase_if(within, [&](const GearTrain& train) { return !mounting.GoesOn(train); });
    if (!within.empty()) setUp = NearestSetUp(mounting, within.front(), previous);
  }
  return setUp;
}

// With geometry a row may have trains within the error, or any trains, none of which
// fits: it shows the best of them as it breaks the fewest rules.
RowSetUp ShownSetUp(const Mounting& mounting, const RowReach& reach, const RowTrains& trains,
                    const std::optional<SetUp>& setUp) {
  const std::optional<GearTrain>& best = trains.best;
  if (mounting.Filters() && best &&
      (!setUp || (reach.Accepts(*best) && !reach.Accepts(setUp->train)))) {
    return {mounting.Unfitting(*best), true};
  }
  return {setUp, false};
}

// Bit n for each lever n that stands differently; every lever where there is none before.
std::uint64_t MovedLeverBits(const std::optional<LeverPositions>& previous,
                             const LeverPositions& next) {
  std::uint64_t moved = 0;
  for (std::size_t lever = 0; lever < next.size(); ++lever) {
    if (!previous || (*previous)[lever] != next[lever]) moved |= std::uint64_t{1} << lever;
  }
  return moved;
}

PlaceSet ShownChanges(const RowSetUp& shown, const std::optional<ShaftSetup>& previous) {
  // What cannot go on changes nothing.
  return shown.noTrainFits ? PlaceSet{0} : ChangesFrom(previous, shown.setUp->setup);
}

}  // namespace

std::vector<ChartLine> BuildChart(const Lathe& lathe, std::vector<ChartRow> rows,
                                  const ChartOptions& options, const ToleranceSettings& tolerance) {
  if (const auto tooMany = TooManyShownTrains(rows.size(), options.alternatives)) {
    throw Exception(*tooMany);
  }
  if (options.pairs < kLeastPairs || options.pairs > kMostPairs) {
    throw std::invalid_argument("a chart sets up trains of one to three pairs");
  }
  const DriveQuery query(lathe.leadTpi, lathe.teeth, options.gearbox, options.pairs);
  const Mounting mounting(lathe, options);
  std::vector<std::vector<NamedTolerance>> tolerances;
  std::vector<RowReach> reaches;
  for (const ChartRow& row : rows) {
    tolerances.push_back(RowTolerances(row, tolerance));
    reaches.push_back(ReachOf(row.wantedTpi, lathe.maxErrorPercent,
                              tolerance.within ? &tolerances.back() : nullptr));
  }
  std::vector<RowTrains> rowTrains;
  for (const ChartRow& row : rows) {
    // Speed: a box cuts most rows exactly through many ratios, tying thousands of trains;
    // where every train may go on, they are computed only as the row chooses among them.
    if (!mounting.HasGeometry()) {
      if (auto exact = query.ExactTiesOf(row.wantedTpi, options.alternatives + 1)) {
        std::vector<GearTrain> ranked = exact->First(options.alternatives + 1);
        rowTrains.push_back({std::move(ranked), {}, std::nullopt, std::move(exact)});
        continue;
      }
    }
    auto [ranked, ties] = TrainsThatGoOn(query, mounting, row.wantedTpi, options.alternatives + 1,
                                         std::numeric_limits<double>::infinity());
    std::optional<GearTrain> best;
    if (mounting.Filters()) {
      const std::vector<GearTrain> first = query.Best(row.wantedTpi, 1);
      if (!first.empty()) best = first.front();
    }
    rowTrains.push_back({std::move(ranked), std::move(ties), best, std::nullopt});
  }
  // The rows as they are set up without the plan: what the plan keeps to and what it is
  // weighed against.
  std::vector<Planned> planned;
  std::vector<std::optional<ChartLine::Unplanned>> unplanned(rows.size());
  if (options.fewestChanges) {
    std::vector<PlanRowRule> rules;
    std::optional<ShaftSetup> previous;
    std::optional<LeverPositions> previousLevers;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const RowSetUp own = ShownSetUp(mounting, reaches[r], rowTrains[r],
                                      BestSetUp(query, mounting, reaches[r], tolerance.within,
                                                rowTrains[r], previous, previousLevers));
      PlanRowRule rule{&reaches[r], &tolerances[r], false};
      if (own.setUp) {
        unplanned[r] = ChartLine::Unplanned{own.setUp->train, ShownChanges(own, previous)};
        rule.inClass =
            !own.noTrainFits && KeepsClass(rows[r].wantedTpi, own.setUp->train, tolerances[r]);
        if (!own.noTrainFits) {
          previous = own.setUp->setup;
          previousLevers = query.NearestSetting(own.setUp->train.boxRatio, previousLevers);
        }
      }
      rules.push_back(rule);
    }
    planned = PlanSetUps(query, mounting, options.gearbox, rules);
  }

  std::vector<ChartLine> lines;
  std::optional<ShaftSetup> previous;
  std::optional<LeverPositions> previousLevers;
  const bool hasBox = !options.gearbox.levers.empty();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    ChartLine line;
    line.row = std::move(rows[r]);
    line.tolerances = std::move(tolerances[r]);
    const RowReach& reach = reaches[r];
    const double wanted = line.row.wantedTpi;
    std::optional<SetUp> chosen;
    std::optional<LeverPositions> plannedLevers;
    if (!planned.empty() && planned[r].setUp) {
      chosen = planned[r].setUp;
      plannedLevers = planned[r].levers;
      line.planSetUps = planned[r].cutAt;
    } else {
      chosen = BestSetUp(query, mounting, reach, tolerance.within, rowTrains[r], previous,
                         previousLevers);
    }
    const RowSetUp picked = ShownSetUp(mounting, reach, rowTrains[r], chosen);
    const std::optional<SetUp>& setUp = picked.setUp;
    line.noTrainFits = picked.noTrainFits;
    if (setUp) line.unplanned = unplanned[r];
    if (setUp) {
      line.trains =
          WithAlternatives(query, mounting, wanted, setUp->train, std::move(rowTrains[r].ranked),
                           rowTrains[r].ties, rowTrains[r].exactTies, options.alternatives);
      std::vector<SetUp> shown{*setUp};
      for (std::size_t n = 1; n < line.trains.size(); ++n) {
        shown.push_back(NearestSetUp(mounting, line.trains[n], previous));
      }
      for (const SetUp& each : shown) {
        line.changes.push_back(line.setups.empty() ? ShownChanges(picked, previous)
                                                   : ChangesFrom(previous, each.setup));
        line.setups.push_back(each.setup);
        if (mounting.HasGeometry()) {
          line.fits.push_back(each.fit);
          line.twoStuds.push_back(
              each.setup.ThreePairs()
                  ? std::optional(FitTwoStuds(TwoStudSetupOf(each.setup), *options.geometry))
                  : std::nullopt);
        }
      }
      // The plan's levers go with its train, not with the best train shown in its place.
      if (picked.noTrainFits) plannedLevers.reset();
      for (const GearTrain& train : line.trains) {
        line.within.push_back(reach.Accepts(train));
        line.trainTolerances.push_back(JudgeTrain(wanted, train.tpi, line.tolerances));
        if (!hasBox) continue;
        line.levers.push_back(line.levers.empty() && plannedLevers
                                  ? *plannedLevers
                                  : query.NearestSetting(train.boxRatio, previousLevers));
        line.movedLevers.push_back(MovedLeverBits(previousLevers, line.levers.back()));
      }
      line.withinReach = !line.noTrainFits && line.within.front();
      if (!line.noTrainFits) {
        previous = setUp->setup;
        if (hasBox) previousLevers = line.levers.front();
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace kestrova::chart
