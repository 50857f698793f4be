/*
 * Checks the fitting of six gears on a stud, two middle studs and a leadscrew at three levels.
 * Hand-made distances break the rules of CheckTwoStuds one at a time; FitTwoStuds is compared with
 * a finer sweep of the second middle stud's angle, whose geometry is solved here by another
 * method; and TwoStudArrangements is counted against the orders a train's gears allow. The first
 * level starts from kSetup, kBanjo and Clear(), and each row changes copies of them, so a change
 * to those shared values shifts the margins of all its rows.
 */
#include "calc/two_stud_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

using enum SixPlace;
using enum TwoStudRule;

// Module 2; the two keep-outs differ, so that one taken for the other shows.
constexpr Geometry kBanjo{.module = 2,
                          .studToLeadscrew = 100,
                          .reachMin = 40,
                          .reachMax = 200,
                          .studKeepOut = 10,
                          .leadscrewKeepOut = 12,
                          .largestGear = 60,
                          .smallestGear = 16};

// Tips 22, 46, 40, 44, 26 and 38 mm from their shafts.
constexpr TwoStudSetup kSetup{.stud = 20,
                              .middleIn = 44,
                              .middleOut = 38,
                              .middle2In = 42,
                              .middle2Out = 24,
                              .leadscrew = 36};

// Every rule holds by 4 mm or more.
constexpr double kStudToMiddle = 64;
// At module 2 a gear's pitch radius in millimetres equals its teeth, so meshing distances are sums
// of teeth: 20 + 44 = 64, 38 + 42 = 80 and 24 + 36 = 60. The other three are chosen freely, far
// enough apart to keep the rules.
ShaftDistances Clear() {
  return {.studToMiddle = kStudToMiddle,
          .middleToMiddle2 = 80,
          .middle2ToLeadscrew = 60,
          .studToLeadscrew = 100,
          .studToMiddle2 = 100,
          .middleToLeadscrew = 120};
}

// The change is applied to a copy, so rows cannot affect one another. The parameter is a plain
// function pointer, which a lambda converts to only when it captures nothing.
Geometry BanjoWith(void (*change)(Geometry&)) {
  Geometry changed = kBanjo;
  change(changed);
  return changed;
}

ShaftDistances ClearWith(void (*change)(ShaftDistances&)) {
  ShaftDistances changed = Clear();
  change(changed);
  return changed;
}

TwoStudSetup SetupWith(void (*change)(TwoStudSetup&)) {
  TwoStudSetup changed = kSetup;
  change(changed);
  return changed;
}

// Keep-outs wide enough that a gear's outweighs its touching the gear beside it.
void WideLeadscrewKeepOut(ShaftDistances& d) {
  // With a leadscrew keep-out of 50, the 42 needs 44 + 50 = 94 here and the 44 needs 46 + 50 = 96
  // below, so both clear it until a row shortens one distance.
  d.middle2ToLeadscrew = 100;
  d.middleToLeadscrew = 150;
}

// The place is compared only in rows that fail, and the other place only where two gears touch;
// elsewhere those fields are fillers.
struct RuleCase {
  const char* name;
  TwoStudSetup setup;
  Geometry geometry;
  ShaftDistances distances;
  TwoStudRule rule;
  SixPlace place;
  SixPlace other;
  std::string text;
};

// Each case breaks one rule only, so a rule checked against the wrong gear, shaft, distance
// or keep-out, or one a gear should be exempt from, shows.
TEST(TwoStudFit, EachRuleFailingAlone) {
  // CheckTwoStuds takes the distances as given, even ones the teeth would not mesh at: a row can
  // put the first middle stud 49 from the stud, not 64, and expect only the 38 to hit it, since 40
  // + 10 = 50. Reach is measured from the leadscrew: a minimum of 61 refuses the second middle
  // stud at 60, a maximum of 110 the first at 120.
  const std::vector<RuleCase> cases = {
      {"fits", kSetup, kBanjo, Clear(), kFits, kStud, kStud, "fits"},
      {"too large", kSetup, BanjoWith([](Geometry& g) { g.largestGear = 43; }), Clear(),
       kGearTooLarge, kMiddleIn, kStud, "the 44 is larger than the largest gear"},
      {"too small", kSetup, BanjoWith([](Geometry& g) { g.smallestGear = 21; }), Clear(),
       kGearTooSmall, kStud, kStud, "the 20 is smaller than the smallest gear"},
      {"second stud beyond reach", kSetup, BanjoWith([](Geometry& g) { g.reachMin = 61; }), Clear(),
       kBanjoReach, kMiddle2In, kStud, "the banjo cannot reach the second middle stud"},
      {"first stud beyond reach", kSetup, BanjoWith([](Geometry& g) { g.reachMax = 110; }), Clear(),
       kBanjoReach, kMiddleIn, kStud, "the banjo cannot reach the first middle stud"},
      {"stud gear at the leadscrew", kSetup,
       BanjoWith([](Geometry& g) { g.leadscrewKeepOut = 50; }), ClearWith([](ShaftDistances& d) {
         WideLeadscrewKeepOut(d);
         // The 20 needs 22 + 50 = 72 to clear the leadscrew but only 22 + 38 = 60 to clear the
         // gear on it, so at 70 the keep-out alone fails.
         d.studToLeadscrew = 70;
       }),
       kGearHitsLeadscrew, kStud, kStud, "the 20 on the stud hits the leadscrew"},
      {"leadscrew gear at the stud", kSetup, BanjoWith([](Geometry& g) { g.studKeepOut = 30; }),
       ClearWith([](ShaftDistances& d) {
         // Between the two limits again: 38 + 30 = 68 for the stud's keep-out, 22 + 38 = 60 for
         // the gears.
         d.studToLeadscrew = 65;
         // The 38 on the first middle stud needs 40 + 30 = 70 under the wider keep-out, which the
         // usual 64 would not give.
         d.studToMiddle = 75;
       }),
       kGearHitsStud, kLeadscrew, kLeadscrew, "the 36 on the leadscrew hits the stud"},
      {"stud and leadscrew gears", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.studToLeadscrew = 59; }), kGearsTouch, kStud, kLeadscrew,
       "the 20 on the stud touches the 36 on the leadscrew"},
      {"first stud's back gear at the stud", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.studToMiddle = 49; }), kGearHitsStud, kMiddleOut,
       kMiddleOut, "the 38 on the first middle stud hits the stud"},
      {"second stud's back gear at the leadscrew", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.middle2ToLeadscrew = 55; }), kGearHitsLeadscrew,
       kMiddle2In, kMiddle2In, "the 42 on the second middle stud hits the leadscrew"},
      {"front gears of the middle studs", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.middleToMiddle2 = 71; }), kGearsTouch, kMiddleIn,
       kMiddle2Out, "the 44 on the first middle stud touches the 24 on the second middle stud"},
      {"second stud's back gear at the stud", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.studToMiddle2 = 53; }), kGearHitsStud, kMiddle2In,
       kMiddle2In, "the 42 on the second middle stud hits the stud"},
      {"second stud's front gear at the stud", SetupWith([](TwoStudSetup& s) {
         // Swapping the small and large gear makes the front one reach farther: its tip is at 52,
         // the back one's at 32.
         s.middle2In = 30;
         s.middle2Out = 50;
       }),
       BanjoWith([](Geometry& g) { g.studKeepOut = 30; }), ClearWith([](ShaftDistances& d) {
         d.studToMiddle = 75;
         // The larger front gear needs 46 + 52 = 98 beside the 44, more than the usual 80.
         d.middleToMiddle2 = 110;
         d.middle2ToLeadscrew = 86;
         // The 50 needs 52 + 30 = 82 to clear the stud, while 22 + 52 = 74 clears the stud's gear
         // and 32 + 30 = 62 the back gear, so only one rule breaks.
         d.studToMiddle2 = 80;
         d.middleToLeadscrew = 150;
       }),
       kGearHitsStud, kMiddle2Out, kMiddle2Out, "the 50 on the second middle stud hits the stud"},
      {"stud gear and second stud's front gear",
       SetupWith([](TwoStudSetup& s) { s.middle2In = 20; }), kBanjo,
       ClearWith([](ShaftDistances& d) { d.studToMiddle2 = 45; }), kGearsTouch, kStud, kMiddle2Out,
       "the 20 on the stud touches the 24 on the second middle stud"},
      {"no place for the first stud", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.middleToLeadscrew.reset(); }), kNoCrossing, kMiddleIn,
       kStud, "the first middle stud cannot mesh both gears"},
      {"first stud's front gear at the leadscrew", kSetup,
       BanjoWith([](Geometry& g) { g.leadscrewKeepOut = 50; }), ClearWith([](ShaftDistances& d) {
         WideLeadscrewKeepOut(d);
         // Must follow the call above, which sets this distance to 150. The 44 needs 46 + 50 = 96,
         // but the 38 behind it only 40 + 50 = 90.
         d.middleToLeadscrew = 93;
       }),
       kGearHitsLeadscrew, kMiddleIn, kMiddleIn,
       "the 44 on the first middle stud hits the leadscrew"},
      {"first stud's back gear at the leadscrew", SetupWith([](TwoStudSetup& s) {
         s.middleIn = 30;
         s.middleOut = 50;
       }),
       BanjoWith([](Geometry& g) { g.leadscrewKeepOut = 50; }), ClearWith([](ShaftDistances& d) {
         WideLeadscrewKeepOut(d);
         // Here the back gear is the larger and needs 52 + 50 = 102; the front gear needs 32 + 50
         // = 82 and stays clear.
         d.middleToLeadscrew = 100;
       }),
       kGearHitsLeadscrew, kMiddleOut, kMiddleOut,
       "the 50 on the first middle stud hits the leadscrew"},
      {"first stud's front gear and leadscrew gear", kSetup, kBanjo,
       ClearWith([](ShaftDistances& d) { d.middleToLeadscrew = 83; }), kGearsTouch, kMiddleIn,
       kLeadscrew, "the 44 on the first middle stud touches the 36 on the leadscrew"},
  };
  for (const RuleCase& test : cases) {
    SCOPED_TRACE(test.name);
    const TwoStudCheck check = CheckTwoStuds(test.setup, test.geometry, test.distances);
    EXPECT_EQ(check.rule, test.rule);
    if (test.rule != kFits) {
      EXPECT_EQ(check.place, test.place);
    }
    if (test.rule == kGearsTouch) {
      EXPECT_EQ(check.other, test.other);
    }
    EXPECT_EQ(TwoStudFitText(check), test.text);
    // The margin covers the length rules: met by all where it fits, missed by the one broken.
    if (test.rule == kFits) {
      // The tightest rule in the fitting row is the 42 against the leadscrew: 60 − (44 + 12) = 4.
      EXPECT_GE(check.slack, 4);
    }
    // This compares enumerators by their order, so moving a value in TwoStudRule changes which
    // rows have their slack checked.
    if (test.rule >= kBanjoReach && test.rule <= kGearsTouch) {
      EXPECT_LT(check.slack, 0);
    }
  }
}

// A boundary typed in decimals holds.
TEST(TwoStudFit, LengthsWithinANanometreHold) {
  ShaftDistances distances = Clear();
  // The 44 and the 36 just touch at 84, the sum of their tip radii. The two shortfalls put the
  // tolerance between 1e-10 and 1e-8 mm.
  distances.middleToLeadscrew = 46 + 38 - 1e-10;
  EXPECT_TRUE(CheckTwoStuds(kSetup, kBanjo, distances).Fits());
  distances.middleToLeadscrew = 46 + 38 - 1e-8;
  EXPECT_EQ(CheckTwoStuds(kSetup, kBanjo, distances).rule, kGearsTouch);
}

// M1's places at M2's angle, found here apart from the search: on the circle about S, at
// |M1 M2| from M2, solved by the angle about S rather than along and across S→M2.
std::vector<Point> FirstStudPlaces(const Geometry& geometry, double toStud, double toMiddle2,
                                   Point middle2) {
  // The leadscrew is the origin and the stud lies straight above it, the frame in which M2 is
  // placed too.
  const double sx = 0, sy = geometry.studToLeadscrew;
  const double bearing = std::atan2(middle2.y - sy, middle2.x - sx);
  const double apart = std::hypot(middle2.x - sx, middle2.y - sy);
  // Law of cosines for the angle at S in the triangle S, M1, M2, whose three sides are known.
  const double cosine =
      (toStud * toStud + apart * apart - toMiddle2 * toMiddle2) / (2 * toStud * apart);
  // Beyond 1 the two circles do not meet. Written as a negation, the test also turns away the NaN
  // that a zero distance between S and M2 can give.
  if (!(std::fabs(cosine) <= 1)) return {};
  const double turn = std::acos(cosine);
  return {{sx + toStud * std::cos(bearing + turn), sy + toStud * std::sin(bearing + turn)},
          {sx + toStud * std::cos(bearing - turn), sy + toStud * std::sin(bearing - turn)}};
}

// The least margin of every rule at M2's angle, the meshes' distances included, over both
// places of M1; none where M1 has no place.
std::optional<double> SlackAt(const TwoStudSetup& setup, const Geometry& geometry, double degrees) {
  // Gears mesh when their shafts are a pitch radius each apart, module times teeth over 2; 20 and
  // 44 teeth at module 1.5 give 48 mm.
  const double toStud = geometry.module * (setup.stud + setup.middleIn) / 2;
  const double toMiddle2 = geometry.module * (setup.middleOut + setup.middle2In) / 2;
  const double radius = geometry.module * (setup.middle2Out + setup.leadscrew) / 2;
  const double radians = degrees * std::numbers::pi / 180;
  const Point middle2{radius * std::cos(radians), radius * std::sin(radians)};
  std::optional<double> best;
  for (const Point middle : FirstStudPlaces(geometry, toStud, toMiddle2, middle2)) {
    const TwoStudCheck check =
        CheckTwoStuds(setup, geometry, DistancesAt(geometry, middle, middle2));
    // Teeth limits do not depend on the angle, so no place of M1 can mend them.
    if (check.rule == kGearTooLarge || check.rule == kGearTooSmall) return std::nullopt;
    // The better of the two places counts, since a fit needs only one of them.
    best = std::max(best.value_or(check.slack), check.slack);
  }
  return best;
}

// The 0.1° search against a grid ten times finer: wherever the fine grid holds every rule
// by a margin, the search fits; every fit it reports passes every rule at the positions
// it reports, with each pair of gears at its mesh distance; and it is the first on its
// grid.
TEST(TwoStudFit, AngleSearchAgreesWithAFinerGrid) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> teeth(18, 70);
  std::uniform_real_distribution<double> length(70, 150);
  // A fit narrower than this may lie between two steps of the coarse search, so only fits with
  // this much to spare, in mm, are demanded of it.
  constexpr double kMargin = 1.0;
  int fitted = 0;
  int refused = 0;
  for (int round = 0; round < 120; ++round) {
    const TwoStudSetup setup{teeth(random), teeth(random), teeth(random),
                             teeth(random), teeth(random), teeth(random)};
    Geometry geometry = kBanjo;
    geometry.module = 1.5;
    geometry.studToLeadscrew = length(random);
    geometry.largestGear = 80;
    // With teeth drawn from 18 to 70 and limits of 0 and 80, no setup is refused for a gear's
    // size; refusals come from the lengths.
    geometry.smallestGear = 0;
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const TwoStudFit fit = FitTwoStuds(setup, geometry);
    bool fineFits = false;
    std::optional<int> firstCoarse;
    for (int step = 0; step < 36000; ++step) {
      const std::optional<double> slack = SlackAt(setup, geometry, step * 0.01);
      if (slack && *slack >= kMargin) fineFits = true;
      // Every tenth fine step lies on the coarse grid, so this holds the first fitting angle in
      // tenths of a degree: step 1230 is 12.3° and is stored as 123.
      if (step % 10 == 0 && !firstCoarse && slack && *slack >= 0) firstCoarse = step / 10;
    }
    if (fineFits) {
      EXPECT_TRUE(fit.check.Fits());
    }
    if (!fit.check.Fits()) {
      ++refused;
      continue;
    }
    ++fitted;
    // Distances are measured again from the reported positions, so a fit whose positions and
    // distances disagree is caught.
    const ShaftDistances at = DistancesAt(geometry, fit.middle, fit.middle2);
    EXPECT_TRUE(CheckTwoStuds(setup, geometry, at).Fits());
    EXPECT_NEAR(at.studToMiddle, fit.studToMiddle, 1e-9);
    EXPECT_NEAR(at.middleToMiddle2, fit.middleToMiddle2, 1e-9);
    EXPECT_NEAR(at.middle2ToLeadscrew, fit.middle2ToLeadscrew, 1e-9);
    EXPECT_NEAR(fit.studToMiddle, geometry.module * (setup.stud + setup.middleIn) / 2, 1e-12);
    // Ends the test before the next line would read an empty optional.
    ASSERT_TRUE(firstCoarse.has_value());
    EXPECT_NEAR(fit.angleDegrees, *firstCoarse * 0.1, 1e-9);
  }
  // Both answers come up often enough for the comparison to mean something.
  EXPECT_GT(fitted, 15);
  EXPECT_GT(refused, 15);
}

using testing::ThreePairTrain;

// Three drivers and three driven gears can each be ordered in 6 ways, giving 36. Two equal driven
// gears leave 3 orders, so 3 · 6 = 18; three equal leave 1, and drivers 50, 50, 70 leave 3, so 1 ·
// 3 = 3.
TEST(TwoStudFit, ArrangementsLeaveOutRepeats) {
  const struct {
    GearTrain train;
    std::size_t count;
  } cases[] = {
      {ThreePairTrain(20, 30, 40, 50, 60, 70), 36},
      {ThreePairTrain(20, 20, 40, 50, 60, 70), 18},
      {ThreePairTrain(20, 20, 20, 50, 50, 70), 3},
  };
  for (const auto& test : cases) {
    const std::vector<TwoStudSetup> setups = TwoStudArrangements(test.train);
    EXPECT_EQ(setups.size(), test.count);
    // Drivers on the stud and the middle studs' second gears, driven gears on the others.
    for (const TwoStudSetup& setup : setups) {
      std::vector<int> drivers{setup.stud, setup.middleOut, setup.middle2Out};
      std::vector<int> driven{setup.middleIn, setup.middle2In, setup.leadscrew};
      // Sorting undoes the arrangement, so only the choice of gears is compared. The expected
      // lists are not sorted, so a train added to the cases must have its driven gears and its
      // drivers in rising order.
      std::sort(drivers.begin(), drivers.end());
      std::sort(driven.begin(), driven.end());
      EXPECT_EQ(drivers,
                (std::vector<int>{test.train.driverC, test.train.driverD, test.train.driverF}));
      EXPECT_EQ(driven,
                (std::vector<int>{test.train.drivenA, test.train.drivenB, test.train.drivenE}));
    }
  }
}

}  // namespace
}  // namespace kestrova
