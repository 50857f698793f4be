#include "chart/gear_suggestion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/best_trains.h"
#include "chart/chart_texts.h"
#include "chart/row_reach.h"
#include "platform/exception.h"

namespace kestrova::chart {

namespace {

// The most gear sizes x rows out of reach x rounds the advice weighs; about 10 s of work
// at worst. More is refused before the first round.
constexpr std::uint64_t kMostTrials = 2000000;

// Widens the double estimate of a window so that no train whose exact error passes is
// left out; the exact test then decides.
constexpr double kEstimateMargin = 1e-9;

// Three gears of different slots and the double estimate of the ratio they make with a
// gear added elsewhere in the train.
struct Triple {
  double ratio;
  std::int32_t first, second, third;
};

// Which trains the row takes, and the bounds on the cut TPI that can be among them.
struct Target {
  RowReach reach;
  double lowTpi;
  double highTpi;
};

// Every ordered choice of three different slots, with `ratio` giving the estimate.
template <typename Ratio>
std::vector<Triple> Triples(const std::vector<std::int32_t>& gears, Ratio ratio) {
  std::vector<Triple> triples;
  for (std::size_t i = 0; i < gears.size(); ++i) {
    for (std::size_t j = 0; j < gears.size(); ++j) {
      if (j == i) continue;
      for (std::size_t k = 0; k < gears.size(); ++k) {
        if (k == i || k == j) continue;
        triples.push_back({ratio(gears[i], gears[j], gears[k]), gears[i], gears[j], gears[k]});
      }
    }
  }
  std::sort(triples.begin(), triples.end(),
            [](const Triple& left, const Triple& right) { return left.ratio < right.ratio; });
  return triples;
}

// The trains one more gear makes possible, with the gears of the lathe and those added.
class AddedGearTrains {
 public:
  AddedGearTrains(double leadTpi, std::vector<std::int32_t> gears)
      : leadTpi_(leadTpi),
        gears_(std::move(gears)),
        // The added gear driven (A or B) beside B / (C x D), or driving (C or D) under A x B / D.
        drivenTriples_(Triples(gears_, [](double b, double c, double d) { return b / c / d; })),
        driverTriples_(Triples(gears_, [](double a, double b, double d) { return a * b / d; })) {}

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
    const auto within = [&](TrainKind kind, std::int32_t a, std::int32_t b, std::int32_t c,
                            std::int32_t d) {
      const double tpi = kind == TrainKind::kSimple ? SimpleTpi(leadTpi_, a, d)
                                                    : CompoundTpi(leadTpi_, a, b, c, d);
      const double error = ThreadErrorPercent(target.reach.wantedTpi, tpi);
      return target.reach.Accepts(tpi, error) && visit(GearTrain{kind, a, b, c, d, tpi, error});
    };
    for (const std::int32_t other : gears_) {
      if (other == teeth) continue;
      if (within(TrainKind::kSimple, teeth, 0, 0, other) ||
          within(TrainKind::kSimple, other, 0, 0, teeth)) {
        return true;
      }
    }
    const double scale = leadTpi_ * teeth;
    for (const Triple& t :
         Candidates(drivenTriples_, target.lowTpi / scale, target.highTpi / scale)) {
      if (within(TrainKind::kCompound, teeth, t.first, t.second, t.third) ||
          within(TrainKind::kCompound, t.first, teeth, t.second, t.third)) {
        return true;
      }
    }
    const double over = leadTpi_ / teeth;
    for (const Triple& t :
         Candidates(driverTriples_, target.lowTpi / over, target.highTpi / over)) {
      if (within(TrainKind::kCompound, t.first, t.second, teeth, t.third) ||
          within(TrainKind::kCompound, t.first, t.second, t.third, teeth)) {
        return true;
      }
    }
    return false;
  }

  // The triples whose ratio may fall between low and high; all of them when a bound is
  // not a number. An infinite bound is one no ratio passes: a lathe of a denormal
  // leadscrew makes every bound +inf, and taking all the triples then would make a few
  // rows take seconds each.
  static std::span<const Triple> Candidates(const std::vector<Triple>& triples, double low,
                                            double high) {
    if (std::isnan(low) || std::isnan(high)) return triples;
    if (low > high) std::swap(low, high);
    const auto first =
        std::lower_bound(triples.begin(), triples.end(), low,
                         [](const Triple& triple, double value) { return triple.ratio < value; });
    const auto last =
        std::upper_bound(first, triples.end(), high,
                         [](double value, const Triple& triple) { return value < triple.ratio; });
    return {first, last};
  }

  double leadTpi_;
  std::vector<std::int32_t> gears_;
  std::vector<Triple> drivenTriples_;
  std::vector<Triple> driverTriples_;
};

Target TargetFor(const RowReach& reach) {
  const double bound =
      std::fabs(reach.SearchPercent()) / 100 * (1 + kEstimateMargin) + kEstimateMargin;
  return {reach, reach.wantedTpi * (1 - bound), reach.wantedTpi * (1 + bound)};
}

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
  std::vector<Target> targets;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<NamedTolerance> named =
        tolerance.within ? RowTolerances(rows[r], tolerance) : std::vector<NamedTolerance>{};
    const RowReach reach =
        ReachOf(rows[r].wantedTpi, lathe.maxErrorPercent, tolerance.within ? &named : nullptr);
    targets.push_back(TargetFor(reach));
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
    GearSuggestion best;
    for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
      GearSuggestion candidate{teeth, {}, {}};
      for (const std::size_t r : outOfReach) {
        if (trains.Reaches(teeth, targets[r])) {
          candidate.rowsReached.push_back(r);
        }
      }
      if (candidate.rowsReached.size() > best.rowsReached.size()) best = std::move(candidate);
    }
    if (best.rowsReached.empty()) break;
    for (const std::size_t r : best.rowsReached) {
      best.trains.push_back(trains.BestTrainWith(best.teeth, targets[r]));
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
