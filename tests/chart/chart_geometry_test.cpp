// Charts of lathes with a geometry against brute force: only set-ups that fit, and no
// fitting train with a smaller error.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "calc/fit.h"
#include "chart/chart_builder.h"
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

}  // namespace
}  // namespace kestrova::chart
