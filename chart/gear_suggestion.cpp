#include "chart/gear_suggestion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/best_trains.h"
#include "calc/train_space.h"
#include "chart/chart_texts.h"
#include "chart/row_reach.h"
#include "platform/exception.h"

namespace kestrova::chart {

namespace {

// The most gear sizes x rows out of reach x rounds the advice weighs; about 10 s of work
// at worst. More is refused before the first round.
constexpr std::uint64_t kMostTrials = 2000000;

// The trains one more gear makes possible, with the gears of the lathe and those added:
// those that pair the new gear with one gear of the space on one side of the train, the
// other side a pair of the space, or that drive or are driven by it alone.
class AddedGearTrains {
 public:
  AddedGearTrains(double leadTpi, const std::vector<std::int32_t>& gears)
      : space_(leadTpi, gears) {}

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

  // True when a train that uses a gear of `teeth` teeth is within the row's reach.
  bool Reaches(std::int32_t teeth, const Target& target) const {
    return VisitTrainsWith(teeth, target, [](const GearTrain&) { return true; });
  }

  // The best of the trains within the row's reach that use a gear of `teeth` teeth, by the
  // window's ranking; a train with kind kCompound and no teeth when there is none.
  GearTrain BestTrainWith(std::int32_t teeth, const Target& target) const {
    GearTrain best;
    bool found = false;
    VisitTrainsWith(teeth, target, [&](const GearTrain& train) {
      if (!found || RanksBefore(train, best)) best = train;
      found = true;
      return false;
    });
    return best;
  }

 private:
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

bool WithinNow(const BestTrainQuery& query, const RowReach& reach) {
  if (!reach.maxPitchError) {
    const std::vector<GearTrain> best = query.Best(reach.wantedTpi, 1);
    return !best.empty() && reach.Accepts(best.front());
  }
  const std::vector<GearTrain> trains = query.Within(reach.wantedTpi, reach.SearchPercent());
  return std::any_of(trains.begin(), trains.end(),
                     [&reach](const GearTrain& train) { return reach.Accepts(train); });
}

}  // namespace

SuggestionResult SuggestGears(const Lathe& lathe, const std::vector<ChartRow>& rows,
                              std::size_t rounds, TeethRange range,
                              const ToleranceSettings& tolerance) {
  SuggestionResult result;
  const BestTrainQuery query(lathe.leadTpi, lathe.teeth);
  std::vector<RowReach> reaches;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<NamedTolerance> named =
        tolerance.within ? RowTolerances(rows[r], tolerance) : std::vector<NamedTolerance>{};
    const RowReach reach =
        ReachOf(rows[r].wantedTpi, lathe.maxErrorPercent, tolerance.within ? &named : nullptr);
    reaches.push_back(reach);
    if (!WithinNow(query, reach)) result.initiallyOutOfReach.push_back(r);
  }
  std::vector<std::int32_t> gears = GearsOnHand(lathe);
  std::vector<std::size_t> outOfReach = result.initiallyOutOfReach;
  // No train is within an error of 0 or below, whatever gears are added; trying them all
  // would take hours for a long list. Within tolerance, the rows a standard judges can be.
  if ((!tolerance.within && !(lathe.maxErrorPercent > 0)) || outOfReach.empty()) return result;
  const auto sizes = static_cast<std::uint64_t>(std::max(range.to - range.from + 1, 0));
  if (sizes * outOfReach.size() * rounds > kMostTrials) {
    throw Exception("Too much to weigh: " + std::to_string(sizes) + " gear sizes x " +
                    std::to_string(outOfReach.size()) + " threads out of reach x " +
                    std::to_string(rounds) + " rounds is more than " + std::to_string(kMostTrials) +
                    " trials");
  }
  for (std::size_t round = 0; round < rounds && !outOfReach.empty(); ++round) {
    const AddedGearTrains trains(lathe.leadTpi, gears);
    std::vector<AddedGearTrains::Target> targets;
    targets.reserve(outOfReach.size());
    for (const std::size_t r : outOfReach)
      targets.push_back(trains.TargetFor(reaches[r], range.to));
    GearSuggestion best;
    for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
      GearSuggestion candidate{teeth, {}, {}};
      for (std::size_t n = 0; n < outOfReach.size(); ++n) {
        if (trains.Reaches(teeth, targets[n])) candidate.rowsReached.push_back(outOfReach[n]);
      }
      if (candidate.rowsReached.size() > best.rowsReached.size()) best = std::move(candidate);
    }
    if (best.rowsReached.empty()) break;
    for (const std::size_t r : best.rowsReached) {
      best.trains.push_back(
          trains.BestTrainWith(best.teeth, trains.TargetFor(reaches[r], best.teeth)));
    }
    std::erase_if(outOfReach, [&best](std::size_t r) {
      return std::find(best.rowsReached.begin(), best.rowsReached.end(), r) !=
             best.rowsReached.end();
    });
    gears.push_back(best.teeth);
    result.rounds.push_back(std::move(best));
  }
  return result;
}

}  // namespace kestrova::chart
