/*
 * Checks whether a gear train can be mounted on a lathe: which rule a set-up breaks, the words and
 * code for it, where the middle stud stands, and the order in which a train's gears are tried on
 * the shafts. The hand-made cases start from kLathe and change a few values. FitTrain is held
 * against FitsByHand, a second writing of the rules in whole millimetres, over thousands of random
 * geometries. Order matters throughout, since FitTrain must return the first arrangement that
 * fits.
 */
#include "calc/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

// Module 2 makes every centre distance a whole number of mm.
constexpr Geometry kLathe{.module = 2,
                          .studToLeadscrew = 80,
                          .reachMin = 40,
                          .reachMax = 100,
                          .studKeepOut = 10,
                          .leadscrewKeepOut = 10,
                          .largestGear = 60};

// The pointer to member lets a case name the one length it changes. kLathe is copied, so no case
// affects another.
Geometry With(double Geometry::*length, double value) {
  Geometry geometry = kLathe;
  geometry.*length = value;
  return geometry;
}

ShaftSetup Compound(int stud, int middleIn, int middleOut, int leadscrew) {
  return {.stud = stud, .middleIn = middleIn, .middleOut = middleOut, .leadscrew = leadscrew};
}

// The idler meshes with both outer gears, so it counts in both centre distances: Simple(20, 30,
// 40) gives |SM| 50 and |ML| 70.
ShaftSetup Simple(int stud, int idler, int leadscrew) {
  return {.stud = stud, .idler = idler, .leadscrew = leadscrew};
}

struct RuleCase {
  const char* name;
  ShaftSetup setup;
  Geometry geometry;
  FitRule rule;
  int gear;
  std::string text;
};

// Each set-up breaks one rule only, so a check in the wrong order or against the wrong
// gear or axis shows.
TEST(Fit, EachRuleFailingAlone) {
  Geometry smallest = kLathe;
  smallest.largestGear = 39;
  // A limit equal to a gear still admits it: boredFrom(20, 80) and boredFrom(21, 80) stand on
  // either side of that for a 20.
  const auto boredFrom = [](int teeth, double studToLeadscrew) {
    Geometry geometry = With(&Geometry::studToLeadscrew, studToLeadscrew);
    geometry.smallestGear = teeth;
    return geometry;
  };
  // The broken limits are missed by one or two. Compound(20, 40, 20, 40) has |SM| and |ML| 60,
  // which cannot span 121; Compound(20, 60, 20, 20) gives 80 and 40, whose difference of 40
  // exceeds 39. Clearances use tip radii, teeth plus 2 at this module: the 50 at the stud needs 52
  // + 10 = 62 against |SM| 60, and the outer 20 and 40 need 22 + 42 = 64 against 63.
  const std::vector<RuleCase> cases = {
      {"compound fits", Compound(20, 40, 20, 40), kLathe, FitRule::kFits, 0, "fits"},
      {"simple fits", Simple(20, 30, 40), With(&Geometry::studToLeadscrew, 70), FitRule::kFits, 0,
       "fits"},
      {"a gear too large", Compound(20, 40, 20, 40), smallest, FitRule::kGearTooLarge, 40,
       "the 40 is larger than the largest gear"},
      {"the idler too large", Simple(20, 40, 30), smallest, FitRule::kGearTooLarge, 40,
       "the 40 is larger than the largest gear"},
      {"the smallest gear itself", Compound(20, 40, 20, 40), boredFrom(20, 80), FitRule::kFits, 0,
       "fits"},
      {"a gear too small", Compound(20, 40, 20, 40), boredFrom(21, 80), FitRule::kGearTooSmall, 20,
       "the 20 is smaller than the smallest gear"},
      {"the idler too small", Simple(25, 22, 40), boredFrom(24, 70), FitRule::kGearTooSmall, 22,
       "the 22 is smaller than the smallest gear"},
      {"gears too small for the stud distance", Compound(20, 40, 20, 40),
       With(&Geometry::studToLeadscrew, 121), FitRule::kNoTriangle, 0,
       "the middle stud cannot mesh both gears"},
      {"gears too unequal for the stud distance", Compound(20, 60, 20, 20),
       With(&Geometry::studToLeadscrew, 39), FitRule::kNoTriangle, 0,
       "the middle stud cannot mesh both gears"},
      {"the banjo too short", Compound(20, 40, 20, 40), With(&Geometry::reachMax, 59),
       FitRule::kBanjoReach, 0, "the banjo cannot reach"},
      {"the banjo too long", Compound(20, 40, 20, 40), With(&Geometry::reachMin, 61),
       FitRule::kBanjoReach, 0, "the banjo cannot reach"},
      {"the idler out of the banjo's reach", Simple(20, 30, 40), With(&Geometry::reachMax, 69),
       FitRule::kBanjoReach, 0, "the banjo cannot reach"},
      {"middle out at the stud", Compound(20, 40, 50, 20), kLathe, FitRule::kMiddleOutHitsStud, 50,
       "the 50 on the middle stud hits the stud"},
      {"middle in at the leadscrew", Compound(20, 50, 40, 20), kLathe,
       FitRule::kMiddleInHitsLeadscrew, 50, "the 50 on the middle stud hits the leadscrew"},
      {"stud gear at the leadscrew", Compound(60, 20, 20, 40), With(&Geometry::studToLeadscrew, 70),
       FitRule::kStudGearHitsLeadscrew, 60, "the stud gear 60 hits the leadscrew"},
      {"leadscrew gear at the stud", Compound(40, 20, 20, 60), With(&Geometry::studToLeadscrew, 70),
       FitRule::kLeadscrewGearHitsStud, 60, "the leadscrew gear 60 hits the stud"},
      {"simple outer gears touch", Simple(20, 30, 40), With(&Geometry::studToLeadscrew, 63),
       FitRule::kOuterGearsTouch, 20, "the stud gear 20 touches the leadscrew gear"},
      {"simple without an idler", Simple(20, 0, 40), kLathe, FitRule::kNoIdler, 0,
       "no gear is left for the idler"},
  };
  for (const RuleCase& each : cases) {
    const FitCheck check = CheckFit(each.setup, each.geometry);
    EXPECT_EQ(check.rule, each.rule) << each.name;
    EXPECT_EQ(check.gear, each.gear) << each.name;
    EXPECT_EQ(FitText(check), each.text) << each.name;
  }
}

// The narrow column's code names the rule and its gear, each rule's code its own, and the
// legend spells each one out with the words FitText uses.
TEST(Fit, EveryBrokenRuleHasItsOwnShortCodeAndLegend) {
  struct CodeCase {
    FitRule rule;
    int gear;
    const char* code;
    const char* legend;
  };
  // A new FitRule needs a row here, as the loop below checks just the rules listed.
  const CodeCase cases[] = {
      {FitRule::kFits, 0, "yes", "yes: fits"},
      {FitRule::kNoIdler, 0, "NI", "NI: no gear is left for the idler"},
      {FitRule::kGearTooLarge, 90, "GL 90", "GL n: the n is larger than the largest gear"},
      {FitRule::kGearTooSmall, 18, "GS 18", "GS n: the n is smaller than the smallest gear"},
      {FitRule::kNoTriangle, 0, "NM", "NM: the middle stud cannot mesh both gears"},
      {FitRule::kBanjoReach, 0, "BR", "BR: the banjo cannot reach"},
      {FitRule::kMiddleOutHitsStud, 80, "MxS 80", "MxS n: the n on the middle stud hits the stud"},
      {FitRule::kMiddleInHitsLeadscrew, 75, "MxL 75",
       "MxL n: the n on the middle stud hits the leadscrew"},
      {FitRule::kStudGearHitsLeadscrew, 60, "SxL 60", "SxL n: the stud gear n hits the leadscrew"},
      {FitRule::kLeadscrewGearHitsStud, 65, "LxS 65", "LxS n: the leadscrew gear n hits the stud"},
      {FitRule::kOuterGearsTouch, 20, "GxG 20",
       "GxG n: the stud gear n touches the leadscrew gear"},
  };
  std::set<std::string> codes;
  for (const CodeCase& each : cases) {
    const FitCheck check{.rule = each.rule, .gear = each.gear};
    EXPECT_EQ(FitCode(check), each.code);
    EXPECT_EQ(FitCodeLegend(each.rule), each.legend);
    // The tooth count after the space is cut off, so GL 90 counts as GL. A code without a space
    // stays whole, as find gives npos and substr then takes everything. Two rules sharing their
    // letters would leave the set smaller than the table.
    codes.insert(FitCode(check).substr(0, FitCode(check).find(' ')));
  }
  EXPECT_EQ(codes.size(), std::size(cases));
}

TEST(Fit, CentreDistancesFollowTheMeshes) {
  // Four different tooth counts, so a distance made from the wrong pair shows: 20 + 30 or 45 + 40
  // gives neither 65 nor 70.
  const FitCheck compound = CheckFit(Compound(20, 45, 30, 40), kLathe);
  EXPECT_EQ(compound.studToMiddle, 65);       // 2 · (20 + 45) / 2
  EXPECT_EQ(compound.middleToLeadscrew, 70);  // 2 · (30 + 40) / 2
  const FitCheck simple = CheckFit(Simple(20, 30, 40), kLathe);
  EXPECT_EQ(simple.studToMiddle, 50);
  EXPECT_EQ(simple.middleToLeadscrew, 70);
}

// A diametral pitch makes a module no binary fraction holds; a reach typed to the exact
// centre distance still fits, one a hundredth short does not.
TEST(Fit, BoundaryTypedInDecimalsHolds) {
  Geometry geometry = kLathe;
  geometry.module = 25.4 / 16;  // |ML| = 1.5875 · 60 / 2 = 47.625
  geometry.reachMax = 47.625;
  EXPECT_TRUE(CheckFit(Compound(20, 40, 20, 40), geometry).Fits());
  // Whatever slack the check allows for rounding must stay below this 0.01 mm.
  geometry.reachMax = 47.615;
  EXPECT_EQ(CheckFit(Compound(20, 40, 20, 40), geometry).rule, FitRule::kBanjoReach);
}

TEST(Fit, MiddleStudAboveTheLineFromStudToLeadscrew) {
  Geometry geometry = kLathe;
  // The sides of 30 and 40 would not reach across kLathe's 80.
  geometry.studToLeadscrew = 50;
  // |SM| 30, |ML| 40, |SL| 50: a right angle at M.
  const FitCheck check = CheckFit(Compound(20, 10, 20, 20), geometry);
  // With the stud at the origin and the leadscrew at x = 50, x is (30² + 50² - 40²) / (2 · 50) =
  // 18 and y is √(30² - 18²) = 24. The middle-out 20 needs 22 + 10 = 32 at the stud and has 30, so
  // this set-up breaks a clearance rule, yet a position is still wanted of it.
  const std::optional<Point> middle = MiddleStudPosition(check, geometry);
  ASSERT_TRUE(middle.has_value());
  EXPECT_NEAR(middle->x, 18, 1e-12);
  EXPECT_NEAR(middle->y, 24, 1e-12);
  // Sides of 60 and 60 cannot span 121, so there is no point to return and the result is empty.
  EXPECT_FALSE(
      MiddleStudPosition(CheckFit(Compound(20, 40, 20, 40), With(&Geometry::studToLeadscrew, 121)),
                         With(&Geometry::studToLeadscrew, 121)));
}

// The rules written out again over whole millimetres (module 2), for the brute force.
bool FitsByHand(int s, int p, int q, int l, bool simple, const Geometry& g) {
  // A centre distance is the module times the sum of teeth, halved, so at module 2 it is the plain
  // sum. Any other module would make this arithmetic wrong, and the casts below need lengths that
  // are whole numbers.
  const int sm = s + p;
  const int ml = q + l;
  const auto sl = static_cast<int>(g.studToLeadscrew);
  const auto tip = [](int teeth) { return teeth + 2; };
  const auto studKeep = static_cast<int>(g.studKeepOut);
  const auto leadKeep = static_cast<int>(g.leadscrewKeepOut);
  // Shared by both kinds of train: the sides close a triangle, the banjo reaches |ML|, each outer
  // gear clears the other's shaft, and the sizes are within limits. A limit met exactly passes.
  const bool common = std::abs(sm - ml) <= sl && sl <= sm + ml && g.reachMin <= ml &&
                      ml <= g.reachMax && sl >= tip(s) + leadKeep && sl >= tip(l) + studKeep &&
                      std::max({s, p, q, l}) <= g.largestGear &&
                      std::min({s, p, q, l}) >= g.smallestGear;
  // Here p and q are the one idler, which must touch both outer gears, so its clearance from their
  // shafts is not asked. The outer gears share its plane, so their tip circles may not overlap.
  if (simple) return common && sl >= tip(s) + tip(l);
  // The gears on the middle stud reach past their own mesh: q must clear the stud and p the
  // leadscrew.
  return common && sm >= tip(q) + studKeep && ml >= tip(p) + leadKeep;
}

// FitTrain against every arrangement and idler tried by hand: it fits exactly when one
// does, and then gives the first in the documented order.
TEST(Fit, ArrangementsMatchBruteForce) {
  std::mt19937 random(16);
  const std::vector<int> pool = {12, 14, 16, 18, 20, 24, 25, 30, 36, 40, 45, 50, 60, 72};
  const auto pick = [&](const auto& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int fitted = 0;
  int compoundMisfits = 0;
  for (int round = 0; round < 4000; ++round) {
    // Initialisers in braces are evaluated from left to right, so the draws come in a fixed order,
    // which function arguments would not promise. The 0 listed twice gives about half the rounds
    // no lower limit on gears.
    Geometry geometry{.module = 2,
                      .studToLeadscrew = static_cast<double>(between(40, 110)),
                      .reachMin = static_cast<double>(between(20, 60)),
                      .reachMax = static_cast<double>(between(60, 130)),
                      .studKeepOut = static_cast<double>(between(0, 20)),
                      .leadscrewKeepOut = static_cast<double>(between(0, 20)),
                      .largestGear = pick(std::vector<int>{40, 60, 80}),
                      .smallestGear = pick(std::vector<int>{0, 0, 14, 20})};
    GearTeeth teeth;
    // A 1 marks an empty slot. Six slots get gears, and the rest must not be offered as an idler.
    teeth.fill(1);
    for (int slot = 0; slot < 6; ++slot) teeth[static_cast<std::size_t>(slot)] = pick(pool);
    GearTrain train;
    std::vector<ShaftSetup> byHand;
    if (round % 2 == 0) {
      train = {TrainKind::kCompound, teeth[0], teeth[1], teeth[2], teeth[3], 0, 0};
      // The stud tries driver D before C, and for each the leadscrew tries driven A before B. This
      // order decides which fitting set-up is expected.
      for (const int s : {train.driverD, train.driverC}) {
        for (const int l : {train.drivenA, train.drivenB}) {
          // The gear not on the outer shaft goes on the middle stud. Comparing tooth counts is
          // enough, as with equal gears either choice gives the same count. A set-up may then be
          // added twice, which does no harm because just the first is compared.
          const int p = l == train.drivenA ? train.drivenB : train.drivenA;
          const int q = s == train.driverD ? train.driverC : train.driverD;
          if (FitsByHand(s, p, q, l, false, geometry)) byHand.push_back(Compound(s, p, q, l));
        }
      }
    } else {
      // Equal outer gears are left out, and such a round counts towards neither total below.
      if (teeth[0] == teeth[3]) continue;
      train = {TrainKind::kSimple, teeth[0], 0, 0, teeth[3], 0, 0};
      // Slots 0 and 3 carry the train; every other gear on hand may be the idler.
      std::vector<int> idlers(teeth.begin() + 1, teeth.begin() + 3);
      idlers.insert(idlers.end(), teeth.begin() + 4, teeth.begin() + 6);
      // The smallest idler that fits is the one expected, whatever slot holds it.
      std::sort(idlers.begin(), idlers.end());
      for (const int i : idlers) {
        if (FitsByHand(train.driverD, i, i, train.drivenA, true, geometry)) {
          byHand.push_back(Simple(train.driverD, i, train.drivenA));
        }
      }
    }
    const Fitting fitting = FitTrain(train, teeth, geometry);
    ASSERT_EQ(fitting.check.Fits(), !byHand.empty())
        << "round " << round << ": " << FitText(fitting.check);
    // There is no set-up to compare here, and front() of an empty vector would be undefined.
    if (byHand.empty()) {
      compoundMisfits += train.kind == TrainKind::kCompound ? 1 : 0;
      continue;
    }
    ++fitted;
    EXPECT_EQ(fitting.setup, byHand.front()) << "round " << round;
  }
  // The draw gives both outcomes plenty of times.
  EXPECT_GT(fitted, 400);
  EXPECT_GT(compoundMisfits, 400);
}

TEST(Fit, ArrangementsLeaveOutRepeats) {
  // Driven A, B; drivers C, D. Alike driven gears or alike drivers each halve the ways.
  const struct {
    GearTrain train;
    std::vector<ShaftSetup> ways;
  } cases[] = {
      {{TrainKind::kCompound, 20, 30, 40, 50, 0, 0},
       {Compound(50, 30, 40, 20), Compound(50, 20, 40, 30), Compound(40, 30, 50, 20),
        Compound(40, 20, 50, 30)}},
      {{TrainKind::kCompound, 40, 40, 20, 30, 0, 0},
       {Compound(30, 40, 20, 40), Compound(20, 40, 30, 40)}},
      {{TrainKind::kCompound, 20, 30, 40, 40, 0, 0},
       {Compound(40, 30, 40, 20), Compound(40, 20, 40, 30)}},
      {{TrainKind::kCompound, 40, 40, 30, 30, 0, 0}, {Compound(30, 40, 30, 40)}},
  };
  for (const auto& [train, ways] : cases) {
    const Arrangements arrangements(train);
    EXPECT_EQ(std::vector<ShaftSetup>(arrangements.begin(), arrangements.end()), ways)
        << train.drivenA << " " << train.drivenB << " " << train.driverC << " " << train.driverD;
  }
}

// A three-pair train's drivers go on the stud and both middle studs' second places, its
// driven gears on their first places and the leadscrew, in every order (each cuts the same
// thread), the drivers F, D, C slowest; repeats left out.
TEST(Fit, ThreePairArrangementsInEveryOrder) {
  // Driven gears are passed first, then drivers. In three(20, 20, 30, 50, 50, 50) the 30 is the
  // last driven gear and the first to be placed on middle-in.
  const auto three = testing::ThreePairTrain;
  // Stud, middle-in, middle-out, middle2-in, middle2-out, leadscrew.
  const auto way = [](int s, int mi, int mo, int m2i, int m2o, int l) {
    // Designated initialisers must keep the order of the fields, so leadscrew stands before the
    // second middle stud here though it comes last among the parameters.
    return ShaftSetup{.stud = s,
                      .middleIn = mi,
                      .middleOut = mo,
                      .leadscrew = l,
                      .middle2In = m2i,
                      .middle2Out = m2o};
  };
  // Three gears with two alike have 3 orders instead of 6. One such side with the other all alike
  // gives 3 arrangements, two such sides give 3 · 3 = 9, and all alike on both sides leaves 1.
  const struct {
    GearTrain train;
    std::vector<ShaftSetup> ways;
  } cases[] = {
      {three(20, 20, 20, 50, 50, 50), {way(50, 20, 50, 20, 50, 20)}},
      {three(20, 20, 30, 50, 50, 50),
       {way(50, 30, 50, 20, 50, 20), way(50, 20, 50, 30, 50, 20), way(50, 20, 50, 20, 50, 30)}},
      {three(20, 20, 20, 40, 50, 50),
       {way(50, 20, 50, 20, 40, 20), way(50, 20, 40, 20, 50, 20), way(40, 20, 50, 20, 50, 20)}},
      {three(20, 30, 30, 40, 40, 50),
       {way(50, 30, 40, 30, 40, 20), way(50, 30, 40, 20, 40, 30), way(50, 20, 40, 30, 40, 30),
        way(40, 30, 50, 30, 40, 20), way(40, 30, 50, 20, 40, 30), way(40, 20, 50, 30, 40, 30),
        way(40, 30, 40, 30, 50, 20), way(40, 30, 40, 20, 50, 30), way(40, 20, 40, 30, 50, 30)}},
  };
  for (const auto& [train, ways] : cases) {
    const Arrangements arrangements(train);
    EXPECT_EQ(std::vector<ShaftSetup>(arrangements.begin(), arrangements.end()), ways)
        << train.drivenA << " " << train.drivenB << " " << train.drivenE << " / " << train.driverC
        << " " << train.driverD << " " << train.driverF;
  }
  // Six different gears keep all 3! · 3! = 36 orders.
  EXPECT_EQ(Arrangements(three(20, 30, 40, 50, 60, 70)).size(), 36u);
}

// With several gears of one size, one may be the idler, but the gears the train uses may not.
TEST(Fit, IdlerComesFromTheGearsLeft) {
  const Geometry geometry = With(&Geometry::studToLeadscrew, 70);
  const GearTrain train{TrainKind::kSimple, 40, 0, 0, 20, 0, 0};
  GearTeeth teeth;
  teeth.fill(1);
  teeth[0] = 20;
  teeth[1] = 40;
  // The train uses the 20 and the 40, and the slots holding 1 are empty, so no idler remains.
  EXPECT_EQ(FitTrain(train, teeth, geometry).check.rule, FitRule::kNoIdler);
  teeth[2] = 20;  // a second 20 fits as idler: |SM| 40, |ML| 60
  const Fitting fitting = FitTrain(train, teeth, geometry);
  EXPECT_TRUE(fitting.check.Fits());
  EXPECT_EQ(fitting.setup, Simple(20, 20, 40));
}

}  // namespace
}  // namespace kestrova
