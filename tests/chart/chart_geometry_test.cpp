// Charts of lathes with a geometry against brute force: only set-ups that fit, and no
// fitting train with a smaller error.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "calc/fit.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_builder.h"
#include "chart/line_fit.h"
#include "chart/train_changes.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova::chart {
namespace {

// Geometries of which some set-ups fit and others break each of the rules.
Geometry RandomGeometry(std::mt19937& random) {
  const auto between = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  Geometry geometry;
  geometry.module = between(1, 2);
  geometry.studToLeadscrew = between(60, 220);
  geometry.reachMin = between(20, 80);
  geometry.reachMax = geometry.reachMin + between(10, 120);
  geometry.studKeepOut = between(5, 20);
  geometry.leadscrewKeepOut = between(5, 20);
  geometry.largestGear = std::uniform_int_distribution<int>(50, 127)(random);
  return geometry;
}

// Whether a train has an arrangement, and for a simple train an idler, that fits.
bool AnyFits(const GearTrain& train, const GearTeeth& teeth, const Geometry& geometry) {
  for (ShaftSetup setup : Arrangements(train)) {
    if (train.kind == TrainKind::kCompound) {
      if (CheckFit(setup, geometry).Fits()) return true;
      continue;
    }
    for (const std::int32_t idler : teeth) {
      setup.idler = idler;
      if (idler > 1 && CheckFit(setup, geometry).Fits() &&
          std::count(teeth.begin(), teeth.end(), idler) >
              (idler == train.drivenA ? 1 : 0) + (idler == train.driverD ? 1 : 0)) {
        return true;
      }
    }
  }
  return false;
}

TEST(ChartGeometry, SetUpsFitAndNoFittingTrainIsNearer) {
  std::mt19937 random(20261218);
  int noTrainFits = 0;
  int fitting = 0;
  for (int round = 0; round < 60; ++round) {
    const auto made = testing::MakeRandomCase(random, 6);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Geometry geometry = RandomGeometry(random);
    const bool fewest = round % 2 == 1;
    const auto lines = BuildChart(lathe, made.rows,
                                  {.alternatives = static_cast<std::size_t>(round % 3),
                                   .fewestChanges = fewest,
                                   .geometry = geometry});
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      const std::vector<GearTrain> all =
          kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
      double nearest = std::numeric_limits<double>::infinity();
      double nearestFitting = std::numeric_limits<double>::infinity();
      for (const GearTrain& train : all) {
        nearest = std::min(nearest, train.errorPercent);
        if (AnyFits(train, lathe.teeth, geometry)) {
          nearestFitting = std::min(nearestFitting, train.errorPercent);
        }
      }
      const double limit = lathe.maxErrorPercent;
      ASSERT_FALSE(line.trains.empty());
      ASSERT_EQ(line.fits.size(), line.trains.size());
      const bool noneFits = nearest < limit
                                ? !(nearestFitting < limit)
                                : nearestFitting == std::numeric_limits<double>::infinity();
      EXPECT_EQ(line.noTrainFits, noneFits);
      if (noneFits) {
        ++noTrainFits;
        EXPECT_EQ(line.trains.front().errorPercent, nearest);
        EXPECT_FALSE(line.fits.front().Fits());
        EXPECT_EQ(line.changes.front(), 0u);
      } else {
        ++fitting;
        if (!fewest || !(nearestFitting < limit)) {
          EXPECT_EQ(line.trains.front().errorPercent, nearestFitting);
        } else {
          EXPECT_LT(line.trains.front().errorPercent, limit);
        }
        EXPECT_TRUE(line.fits.front().Fits());
        EXPECT_EQ(CheckFit(line.setups.front(), geometry).rule, FitRule::kFits);
      }
      // The alternatives go on as shown.
      for (std::size_t n = 1; n < line.trains.size(); ++n) {
        EXPECT_TRUE(line.fits[n].Fits());
        EXPECT_TRUE(CheckFit(line.setups[n], geometry).Fits());
      }
    }
  }
  // The lathes tried show both kinds of row.
  EXPECT_GT(noTrainFits, 10);
  EXPECT_GT(fitting, 10);
}

// With every train wanted, rows set up as without geometry, each set-up marked.
TEST(ChartGeometry, AllTrainsKeepsTheSetUpsThatDoNotFit) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 20; ++round) {
    const auto made = testing::MakeRandomCase(random, 6);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Geometry geometry = RandomGeometry(random);
    const auto plain = BuildChart(lathe, made.rows, {});
    const auto all = BuildChart(lathe, made.rows, {.geometry = geometry, .allTrains = true});
    ASSERT_EQ(plain.size(), all.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
      EXPECT_FALSE(all[r].noTrainFits);
      EXPECT_EQ(all[r].trains.front().errorPercent, plain[r].trains.front().errorPercent);
      EXPECT_EQ(all[r].fits.front().rule, CheckFit(all[r].setups.front(), geometry).rule);
    }
  }
}

// A set-up as the brute force sees it: the train, its way on, and for three pairs the fit.
struct BruteWay {
  ShaftSetup setup;
  bool fits = false;
  std::optional<TwoStudFit> twoStuds;
};

// Every way a train goes on, in the builder's order: a simple train with each distinct
// teeth count left on hand as its idler, smallest first; a compound or three-pair train in
// every arrangement, three pairs fitted on the two middle studs.
std::vector<BruteWay> EveryWay(const GearTrain& train, const GearTeeth& teeth,
                               const Geometry& geometry) {
  std::vector<BruteWay> ways;
  for (const ShaftSetup& setup : Arrangements(train)) {
    if (train.kind == TrainKind::kThreePair) {
      const TwoStudFit fit = FitTwoStuds(TwoStudSetupOf(setup), geometry);
      ways.push_back({setup, fit.check.Fits(), fit});
    } else if (train.kind == TrainKind::kCompound) {
      ways.push_back({setup, CheckFit(setup, geometry).Fits(), std::nullopt});
    } else {
      std::set<std::int32_t> idlers;
      for (const std::int32_t idler : teeth) {
        if (idler > 1 && std::count(teeth.begin(), teeth.end(), idler) >
                             (idler == train.drivenA ? 1 : 0) + (idler == train.driverD ? 1 : 0)) {
          idlers.insert(idler);
        }
      }
      for (const std::int32_t idler : idlers) {
        ShaftSetup withIdler = setup;
        withIdler.idler = idler;
        ways.push_back({withIdler, CheckFit(withIdler, geometry).Fits(), std::nullopt});
      }
      break;
    }
  }
  return ways;
}

// Over up to three pairs with the lathe's geometry, each row sets up the train of least
// error with a way that fits, of the fewest pairs among equals, in its fitting way of the
// fewest changes from the row before, the first in rank and arrangement order of equals;
// a three-pair row carries its fit. Against every selection of up to six gears.
TEST(ChartGeometry, ThreePairRowsAgainstEverySelection) {
  std::mt19937 random(20261220);
  int threePairRows = 0;
  int bestDidNotFit = 0;
  for (int round = 0; round < 40; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    Geometry geometry = RandomGeometry(random);
    geometry.reachMax += 60;  // room for two middle studs
    std::vector<std::int32_t> gears;
    for (const std::int32_t teeth : lathe.teeth) {
      if (teeth != kEmptySlot) gears.push_back(teeth);
    }
    const auto lines = BuildChart(lathe, made.rows, {.geometry = geometry, .pairs = 3});
    std::optional<ShaftSetup> previous;
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      const std::vector<GearTrain> all =
          kestrova::testing::EveryTrainOfUpTo(3, lathe.leadTpi, gears, line.row.wantedTpi);
      // The trains in rank order up to the first that fits, then its ties.
      std::optional<GearTrain> first;
      std::optional<std::pair<GearTrain, BruteWay>> expected;
      const auto changes = [&](const ShaftSetup& setup) {
        return PlaceCount(previous ? ChangedPlaces(*previous, setup) : FilledPlaces(setup));
      };
      for (const GearTrain& train : all) {
        if (first && (train.errorPercent != first->errorPercent || train.kind != first->kind)) {
          if (train.errorPercent != first->errorPercent) break;
          continue;
        }
        for (const BruteWay& way : EveryWay(train, lathe.teeth, geometry)) {
          if (!way.fits) continue;
          if (!first) first = train;
          if (!expected || changes(way.setup) < changes(expected->second.setup)) {
            expected = {train, way};
          }
        }
      }
      if (all.empty()) {
        EXPECT_TRUE(line.trains.empty());
        continue;
      }
      ASSERT_FALSE(line.trains.empty());
      const double limit = lathe.maxErrorPercent;
      if (!expected || (all.front().errorPercent < limit && !(first->errorPercent < limit))) {
        EXPECT_TRUE(line.noTrainFits);
        continue;
      }
      ASSERT_FALSE(line.noTrainFits);
      EXPECT_EQ(line.trains.front(), expected->first);
      EXPECT_EQ(line.setups.front(), expected->second.setup);
      ASSERT_EQ(line.twoStuds.size(), line.trains.size());
      EXPECT_TRUE(LineFits(line, 0));
      if (expected->first.kind == TrainKind::kThreePair) {
        ++threePairRows;
        ASSERT_TRUE(line.twoStuds.front().has_value());
        const TwoStudFit& fit = *line.twoStuds.front();
        EXPECT_EQ(fit.angleDegrees, expected->second.twoStuds->angleDegrees);
        EXPECT_EQ(fit.middle.x, expected->second.twoStuds->middle.x);
        EXPECT_EQ(fit.middle2.y, expected->second.twoStuds->middle2.y);
        EXPECT_EQ(LineFitCode(line, 0), "yes");
      } else {
        EXPECT_FALSE(line.twoStuds.front().has_value());
      }
      if (!(all.front() == expected->first) && all.front().kind == TrainKind::kThreePair &&
          all.front().errorPercent < first->errorPercent) {
        ++bestDidNotFit;
      }
      previous = line.setups.front();
    }
  }
  EXPECT_GT(threePairRows, 5);
  EXPECT_GE(bestDidNotFit, 2);
}

// With every train wanted, a three-pair set-up that does not fit is marked with the rule
// its furthest arrangement breaks, as a code and in words, and comes first where it is best.
TEST(ChartGeometry, AllTrainsMarksThreePairSetUpsThatDoNotFit) {
  std::mt19937 random(20261221);
  int marked = 0;
  for (int round = 0; round < 12; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Geometry geometry = RandomGeometry(random);
    const auto plain = BuildChart(lathe, made.rows, {.pairs = 3});
    const auto all =
        BuildChart(lathe, made.rows, {.geometry = geometry, .allTrains = true, .pairs = 3});
    ASSERT_EQ(plain.size(), all.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
      const ChartLine& line = all[r];
      EXPECT_FALSE(line.noTrainFits);
      EXPECT_EQ(line.trains.front().errorPercent, plain[r].trains.front().errorPercent);
      if (line.trains.front().kind != TrainKind::kThreePair) continue;
      ASSERT_TRUE(line.twoStuds.front().has_value());
      const TwoStudFit& fit = *line.twoStuds.front();
      EXPECT_EQ(fit.setup, TwoStudSetupOf(line.setups.front()));
      if (fit.check.Fits()) continue;
      ++marked;
      // No arrangement of the train fits, and none gets further.
      for (const BruteWay& way : EveryWay(line.trains.front(), lathe.teeth, geometry)) {
        EXPECT_FALSE(way.fits);
        EXPECT_LE(way.twoStuds->check.passed, fit.check.passed);
      }
      EXPECT_EQ(LineFitCode(line, 0), TwoStudFitCode(fit.check));
      EXPECT_NE(LineFitCode(line, 0), "yes");
      EXPECT_EQ(LineFitText(line, 0), TwoStudFitText(fit.check));
    }
  }
  EXPECT_GT(marked, 3);
}

}  // namespace
}  // namespace kestrova::chart
