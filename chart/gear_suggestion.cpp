#include "chart/gear_suggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "calc/best_trains.h"
#include "calc/drive_query.h"
#include "calc/fit.h"
#include "calc/shaft_setup.h"
#include "calc/three_pair_search.h"
#include "calc/train_space.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_texts.h"
#include "chart/row_reach.h"
#include "platform/exception.h"

namespace kestrova::chart {

namespace {

// The most gear sizes x rows out of reach x rounds the advice weighs; about 10 s of work
// at worst. More is refused before the first round.
constexpr std::uint64_t kMostTrials = 2000000;
// A three-pair trial against the 5 us a trial is allowed: measured at up to about 270 us
// with 23 gears on hand, a row within tolerance asking the drive for ever more trains.
constexpr std::uint64_t kThreePairWeight = 50;

// The trains one more gear makes possible, with the gears of the lathe and those added:
// those that pair the new gear with one gear of the space on one side of the train, the
// other side a pair of the space, or that drive or are driven by it alone.
class AddedGearTrains {
 public:
  AddedGearTrains(double leadTpi, const std::vector<std::int32_t>& gears)
      : space_(leadTpi, gears) {}

  const TrainSpace& Space() const { return space_; }

  // Which trains the row takes, and the teeth ratios that may be among them with gears of
  // up to `largestAdded` teeth added; every ratio where the range may not hold.
  struct Target {
    RowReach reach;
    RatioRange ratios;
  };
  Target TargetFor(const RowReach& reach, std::int32_t largestAdded) const {
    return {reach, space_.CannotFault(reach.wantedTpi, largestAdded)
                       ? space_.RatiosWithin(reach.wantedTpi, reach.SearchPercent())
                       : RatioRange::All()};
  }

  // Calls visit(train) for every train within the row's reach that uses a gear of `teeth` teeth,
  // until it returns true; returns whether it did.
  template <typename Visit>
  bool VisitTrainsWith(std::int32_t teeth, const Target& target, Visit visit) const {
    const double leadTpi = space_.LeadTpi();
    const auto within = [&](TrainKind kind, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d) {
      const double tpi =
          kind == TrainKind::kSimple ? SimpleTpi(leadTpi, a, d) : CompoundTpi(leadTpi, a, b, c, d);
      const double error = ThreadErrorPercent(target.reach.wantedTpi, tpi);
      return target.reach.Accepts(tpi, error) && visit(GearTrain{kind, a, b, c, d, tpi, error});
    };
    const std::vector<std::int32_t>& distinct = space_.DistinctTeeth();
    const std::vector<double>& products = space_.Pairs().Products();
    const RatioRange& ratios = target.ratios;
    for (const std::int32_t other : distinct) {
      if (other == teeth) continue;
      if ((ratios.Holds(teeth, other) && within(TrainKind::kSimple, teeth, 0, 0, other)) ||
          (ratios.Holds(other, teeth) && within(TrainKind::kSimple, other, 0, 0, teeth))) {
        return true;
      }
    }
    for (std::size_t one = 0; one < distinct.size(); ++one) {
      const std::int32_t gear = distinct[one];
      const double withNew = static_cast<double>(teeth) * gear;
      // The new gear driven (A or B) beside `gear`: driver products in range.
      const auto driversFrom =
          std::lower_bound(products.begin(), products.end(), ratios.LowestDriver(withNew));
      const auto driversEnd =
          std::upper_bound(driversFrom, products.end(), ratios.HighestDriver(withNew));
      if (AnyPairBeside(one, driversFrom, driversEnd, [&](std::int32_t c, std::int32_t d) {
            return within(TrainKind::kCompound, teeth, gear, c, d) ||
                   within(TrainKind::kCompound, gear, teeth, c, d);
          })) {
        return true;
      }
      // The new gear driving (C or D) beside `gear`: driven products whose range holds it.
      const auto drivenFrom = std::partition_point(
          products.begin(), products.end(),
          [&](double driven) { return ratios.HighestDriver(driven) < withNew; });
      const auto drivenEnd = std::partition_point(drivenFrom, products.end(), [&](double driven) {
        return ratios.LowestDriver(driven) <= withNew;
      });
      if (AnyPairBeside(one, drivenFrom, drivenEnd, [&](std::int32_t a, std::int32_t b) {
            return within(TrainKind::kCompound, a, b, teeth, gear) ||
                   within(TrainKind::kCompound, a, b, gear, teeth);
          })) {
        return true;
      }
    }
    return false;
  }

 private:
  // True when test(first, second) holds for a pair of the space, with a product in
  // [from, end), that the gears can fill beside a gear at position `beside`.
  template <typename Test>
  bool AnyPairBeside(std::size_t beside, std::vector<double>::const_iterator from,
                     std::vector<double>::const_iterator end, Test test) const {
    const std::vector<std::int32_t>& distinct = space_.DistinctTeeth();
    const auto first = space_.Pairs().Products().begin();
    for (auto product = from; product < end; ++product) {
      for (const GearPair& pair :
           space_.Pairs().WithProduct(static_cast<std::size_t>(product - first))) {
        if (space_.OnHand({beside, pair.first, pair.second}) &&
            test(distinct[pair.first], distinct[pair.second])) {
          return true;
        }
      }
    }
    return false;
  }

  TrainSpace space_;
};

// Whether a train goes on the lathe as the chart sets it up: any train without a geometry,
// with one a train with an arrangement, and for a simple train an idler, that fits; a
// three-pair train on the banjo's two middle studs.
class Mounting {
 public:
  explicit Mounting(const std::optional<Geometry>& geometry) : geometry_(geometry) {}

  bool Filters() const { return geometry_.has_value(); }
  // The idler from `gears`, less the train's own.
  bool GoesOn(const GearTrain& train, std::span<const std::int32_t> gears) const {
    if (!geometry_) return true;
    if (train.kind == TrainKind::kThreePair) {
      return FitThreePairTrain(train, *geometry_).check.Fits();
    }
    return FitTrain(train, gears, *geometry_).check.Fits();
  }
  // A simple train with a gear of `idler` teeth, added to the lathe, as its idler.
  bool GoesOnWithIdler(const GearTrain& train, std::int32_t idler) const {
    ShaftSetup setup = Arrangements(train)[0];
    setup.idler = idler;
    return CheckFit(setup, *geometry_).Fits();
  }

 private:
  std::optional<Geometry> geometry_;
};

// The simple trains of the gears within the row's reach, which a new idler may put on.
std::vector<GearTrain> SimpleTrainsWithin(const AddedGearTrains::Target& target,
                                          const std::vector<std::int32_t>& distinct,
                                          double leadTpi) {
  std::vector<GearTrain> trains;
  for (const std::int32_t driven : distinct) {
    for (const std::int32_t driver : distinct) {
      if (driven == driver) continue;
      const double tpi = SimpleTpi(leadTpi, driven, driver);
      const double error = ThreadErrorPercent(target.reach.wantedTpi, tpi);
      if (target.reach.Accepts(tpi, error)) {
        trains.push_back({TrainKind::kSimple, driven, 0, 0, driver, tpi, error});
      }
    }
  }
  return trains;
}

// How a row stands with the gears on hand, as the chart judges it.
enum class Standing { kWithin, kOutOfReach, kNoTrainFits };

// With `best`, a row within gets there the first train in the order of RanksBefore that
// is within and goes on.
Standing StandingNow(const DriveQuery& query, const RowReach& reach, const Mounting& mounting,
                     const std::vector<std::int32_t>& gears, GearTrain* best = nullptr) {
  // The trains tied for the best, which cost no more to find than the best, decide most
  // rows; under the window's rule without a geometry, every one.
  const std::vector<GearTrain> ties = query.BestWithTies(reach.wantedTpi, 1).tiedWithFirst;
  bool tieWithin = false;
  for (const GearTrain& train : ties) {
    if (reach.Accepts(train) && mounting.GoesOn(train, gears)) {
      if (best == nullptr) return Standing::kWithin;
      if (!tieWithin || RanksBefore(train, *best)) *best = train;
      tieWithin = true;
    }
  }
  if (tieWithin) return Standing::kWithin;
  if (!mounting.Filters() && !reach.maxPitchError) return Standing::kOutOfReach;
  // The trains in the query's order, more at a time, until one within goes on or none of
  // those left can be within.
  bool anyWithin = false;
  const auto keep = [&](const GearTrain& train) {
    const bool within = reach.Accepts(train);
    anyWithin = anyWithin || within;
    return within && mounting.GoesOn(train, gears);
  };
  for (std::size_t asked = 16;; asked *= 4) {
    const BestTrainQuery::KeptTrains trains =
        query.BestKept(reach.wantedTpi, asked, keep, best != nullptr ? 1 : 0);
    if (!trains.kept.empty()) {
      if (best != nullptr) *best = trains.kept.front();
      return Standing::kWithin;
    }
    if (trains.looked < asked || !(trains.last.errorPercent < reach.SearchPercent())) break;
  }
  return anyWithin ? Standing::kNoTrainFits : Standing::kOutOfReach;
}

bool Holds(const std::vector<std::size_t>& rows, std::size_t row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// What one gear size x row weighs against kMostTrials, by the most pairs: over two pairs
// the added gear's trains are walked directly; over one or three the drive is asked anew
// with the gear in place, a three-pair query costing about as much as this many walks.
constexpr std::array<std::uint64_t, kMostPairs> kTrialWeight = {1, 1, kThreePairWeight};

// The rounds over one or three pairs: the drive with each gear size tried added answers for
// every row not within as it answers the chart. Exact, as the chart's own query is.
void AddGearsByQuery(const Lathe& lathe, const std::vector<RowReach>& reaches, std::size_t rounds,
                     TeethRange tried, const Gearbox& box, int pairs, const DriveQuery& query,
                     const Mounting& mounting, std::vector<std::int32_t>& gears,
                     std::vector<std::size_t>& notWithin, SuggestionResult& result) {
  // The gears added go after the lathe's slots, empty ones or none: a train is its teeth,
  // not its slots.
  std::vector<std::int32_t> slots(lathe.teeth.begin(), lathe.teeth.end());
  for (std::size_t round = 0; round < rounds && !notWithin.empty(); ++round) {
    slots.push_back(kEmptySlot);
    std::vector<std::int32_t> withAdded = gears;
    withAdded.push_back(0);
    GearSuggestion best;
    for (std::int32_t teeth = tried.from; teeth <= tried.to; ++teeth) {
      slots.back() = teeth;
      withAdded.back() = teeth;
      const DriveQuery with(lathe.leadTpi, slots, box, pairs);
      GearSuggestion candidate{teeth, {}, {}, {}};
      for (const std::size_t r : notWithin) {
        GearTrain train;
        if (StandingNow(with, reaches[r], mounting, withAdded, &train) == Standing::kWithin) {
          candidate.rowsReached.push_back(r);
          candidate.trains.push_back(train);
          if (!box.levers.empty()) {
            candidate.levers.push_back(query.NearestSetting(train.boxRatio, {}));
          }
        }
      }
      if (candidate.rowsReached.size() > best.rowsReached.size()) best = std::move(candidate);
    }
    if (best.rowsReached.empty()) break;
    slots.back() = best.teeth;
    gears.push_back(best.teeth);
    // A row the gear brings within the error where no train within goes on.
    const DriveQuery with(lathe.leadTpi, slots, box, pairs);
    for (const std::size_t r : result.stillOutOfReach) {
      if (!Holds(best.rowsReached, r) &&
          StandingNow(with, reaches[r], mounting, gears) == Standing::kNoTrainFits) {
        result.stillNoTrainFits.push_back(r);
      }
    }
    std::erase_if(result.stillOutOfReach,
                  [&](std::size_t r) { return Holds(result.stillNoTrainFits, r); });
    std::erase_if(notWithin, [&best](std::size_t r) { return Holds(best.rowsReached, r); });
    for (auto* still : {&result.stillOutOfReach, &result.stillNoTrainFits}) {
      std::erase_if(*still, [&best](std::size_t r) { return Holds(best.rowsReached, r); });
    }
    result.rounds.push_back(std::move(best));
  }
}

}  // namespace

TeethRange TeethTried(TeethRange range, const std::optional<Geometry>& geometry) {
  if (!geometry) return range;
  return {std::max(range.from, static_cast<std::int32_t>(geometry->smallestGear)),
          std::min(range.to, static_cast<std::int32_t>(geometry->largestGear))};
}

SuggestionResult SuggestGears(const Lathe& lathe, const std::vector<ChartRow>& rows,
                              std::size_t rounds, TeethRange range,
                              const ToleranceSettings& tolerance,
                              const std::optional<Geometry>& geometry, const Gearbox& box,
                              int pairs) {
  if (pairs < kLeastPairs || pairs > kMostPairs) {
    throw std::invalid_argument("a train has 1, 2 or 3 pairs");
  }
  const TeethRange tried = TeethTried(range, geometry);
  if (tried.from > tried.to) {
    throw Exception("No gear of " + std::to_string(range.from) + " to " + std::to_string(range.to) +
                    " teeth goes on this lathe: its gears have " +
                    (geometry->smallestGear > 0
                         ? "from " + std::to_string(geometry->smallestGear) + " to "
                         : std::string("at most ")) +
                    std::to_string(geometry->largestGear) + " teeth");
  }
  SuggestionResult result;
  const DriveQuery query(lathe.leadTpi, lathe.teeth, box, pairs);
  const std::size_t boxRatios = query.BoxRatios().size();
  const Mounting mounting(geometry);
  std::vector<std::int32_t> gears = GearsOnHand(lathe);
  std::vector<RowReach> reaches;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<NamedTolerance> named =
        tolerance.within ? RowTolerances(rows[r], tolerance) : std::vector<NamedTolerance>{};
    const RowReach reach =
        ReachOf(rows[r].wantedTpi, lathe.maxErrorPercent, tolerance.within ? &named : nullptr);
    reaches.push_back(reach);
    switch (StandingNow(query, reach, mounting, gears)) {
      case Standing::kWithin:
        break;
      case Standing::kOutOfReach:
        result.initiallyOutOfReach.push_back(r);
        break;
      case Standing::kNoTrainFits:
        result.initiallyNoTrainFits.push_back(r);
        break;
    }
  }
  result.stillOutOfReach = result.initiallyOutOfReach;
  result.stillNoTrainFits = result.initiallyNoTrainFits;
  std::vector<std::size_t> notWithin = result.initiallyOutOfReach;
  notWithin.insert(notWithin.end(), result.initiallyNoTrainFits.begin(),
                   result.initiallyNoTrainFits.end());
  std::sort(notWithin.begin(), notWithin.end());
  // No train is within an error of 0 or below, whatever gears are added; trying them all
  // would take hours for a long list. Within tolerance, the rows a standard judges can be.
  if ((!tolerance.within && !(lathe.maxErrorPercent > 0)) || notWithin.empty()) return result;
  const std::uint64_t sizes = static_cast<std::uint64_t>(tried.to - tried.from) + 1;
  const std::uint64_t weight = kTrialWeight[static_cast<std::size_t>(pairs - 1)];
  if (sizes * notWithin.size() * rounds * boxRatios * weight > kMostTrials) {
    throw Exception("Too much to weigh: " + std::to_string(sizes) + " gear sizes x " +
                    std::to_string(notWithin.size()) + " threads out of reach x " +
                    std::to_string(rounds) + " rounds" +
                    (boxRatios > 1 ? " x " + std::to_string(boxRatios) + " gearbox ratios" : "") +
                    (weight > 1 ? " x " + std::to_string(weight) + " for three pairs" : "") +
                    " is more than " + std::to_string(kMostTrials) + " trials");
  }
  if (pairs != kDefaultPairs) {
    AddGearsByQuery(lathe, reaches, rounds, tried, box, pairs, query, mounting, gears, notWithin,
                    result);
    std::sort(result.stillNoTrainFits.begin(), result.stillNoTrainFits.end());
    return result;
  }
  std::vector<std::int32_t> withAdded;
  for (std::size_t round = 0; round < rounds && !notWithin.empty(); ++round) {
    // The trains through each of the box's ratios, each driving the lead through it.
    std::vector<AddedGearTrains> trains;
    trains.reserve(boxRatios);
    for (std::uint16_t r = 0; r < boxRatios; ++r)
      trains.emplace_back(query.LeadTpiThrough(r), gears);
    // For each row and ratio, the target, and the trains of the gears so far that only
    // want an idler to go on.
    std::vector<std::vector<AddedGearTrains::Target>> targets(notWithin.size());
    std::vector<std::vector<std::vector<GearTrain>>> idlerless(notWithin.size());
    for (std::size_t n = 0; n < notWithin.size(); ++n) {
      idlerless[n].resize(boxRatios);
      for (std::uint16_t r = 0; r < boxRatios; ++r) {
        targets[n].push_back(trains[r].TargetFor(reaches[notWithin[n]], tried.to));
        if (!mounting.Filters()) continue;
        idlerless[n][r] = SimpleTrainsWithin(targets[n][r], trains[r].Space().DistinctTeeth(),
                                             query.LeadTpiThrough(r));
        for (GearTrain& train : idlerless[n][r]) train.boxRatio = r;
      }
    }
    // Calls visit(train) for each train within the row's reach that goes on with a gear of
    // `teeth` teeth added, through any of the box's ratios, until it returns true; whether
    // it did.
    const auto visitGoingOn = [&](std::int32_t teeth, std::size_t n, auto visit) {
      withAdded = gears;
      withAdded.push_back(teeth);
      for (std::uint16_t r = 0; r < boxRatios; ++r) {
        if (trains[r].VisitTrainsWith(teeth, targets[n][r],
                                      [&](GearTrain train) {
                                        train.boxRatio = r;
                                        return mounting.GoesOn(train, withAdded) && visit(train);
                                      }) ||
            std::any_of(idlerless[n][r].begin(), idlerless[n][r].end(),
                        [&](const GearTrain& train) {
                          return mounting.GoesOnWithIdler(train, teeth) && visit(train);
                        })) {
          return true;
        }
      }
      return false;
    };
    GearSuggestion best;
    for (std::int32_t teeth = tried.from; teeth <= tried.to; ++teeth) {
      GearSuggestion candidate{teeth, {}, {}, {}};
      for (std::size_t n = 0; n < notWithin.size(); ++n) {
        if (visitGoingOn(teeth, n, [](const GearTrain&) { return true; })) {
          candidate.rowsReached.push_back(notWithin[n]);
        }
      }
      if (candidate.rowsReached.size() > best.rowsReached.size()) best = std::move(candidate);
    }
    if (best.rowsReached.empty()) break;
    for (std::size_t n = 0; n < notWithin.size(); ++n) {
      const std::size_t r = notWithin[n];
      if (!Holds(best.rowsReached, r)) {
        // A gear that brings a row within the error without a train that goes on.
        const auto reachesWithout = [&](std::uint16_t ratio) {
          return trains[ratio].VisitTrainsWith(best.teeth, targets[n][ratio],
                                               [](const GearTrain&) { return true; });
        };
        bool reached = false;
        for (std::uint16_t ratio = 0; ratio < boxRatios && !reached; ++ratio) {
          reached = reachesWithout(ratio);
        }
        if (Holds(result.stillOutOfReach, r) && reached) {
          std::erase(result.stillOutOfReach, r);
          result.stillNoTrainFits.push_back(r);
        }
        continue;
      }
      for (std::uint16_t ratio = 0; ratio < boxRatios; ++ratio) {
        targets[n][ratio] = trains[ratio].TargetFor(reaches[r], best.teeth);
      }
      GearTrain train;
      bool found = false;
      visitGoingOn(best.teeth, n, [&](const GearTrain& each) {
        if (!found || RanksBefore(each, train)) train = each;
        found = true;
        return false;
      });
      best.trains.push_back(train);
      if (!box.levers.empty()) best.levers.push_back(query.NearestSetting(train.boxRatio, {}));
    }
    std::erase_if(notWithin, [&best](std::size_t r) { return Holds(best.rowsReached, r); });
    for (auto* still : {&result.stillOutOfReach, &result.stillNoTrainFits}) {
      std::erase_if(*still, [&best](std::size_t r) { return Holds(best.rowsReached, r); });
    }
    gears.push_back(best.teeth);
    result.rounds.push_back(std::move(best));
  }
  std::sort(result.stillNoTrainFits.begin(), result.stillNoTrainFits.end());
  return result;
}

}  // namespace kestrova::chart
