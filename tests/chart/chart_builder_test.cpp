// The chart's trains against brute force, and its texts against the window's lines.
#include "chart/chart_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <tuple>

#include "calc/gear_search.h"
#include "chart/chart_texts.h"
#include "tests/chart/brute_force_trains.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

using kestrova::testing::FakeWindow;

// The value and error texts of the window's line for this train and thread: the window is
// given just the train's gears, and an error limit just above the train's error.
std::pair<std::string, std::string> WindowTexts(const EntryTexts& lathe, const ChartRow& row,
                                                const GearTrain& train) {
  FakeWindow window;
  window.entries = lathe;
  window.entries.required = row.pitch;
  window.entries.metricThread = row.unit == PitchUnit::kMillimetre;
  const double above = std::nextafter(train.errorPercent * (1 + 1e-12) + 1e-300,
                                      std::numeric_limits<double>::infinity());
  window.entries.maxError = ExactNumber(above);
  const std::string a = std::to_string(train.drivenA);
  const std::string d = std::to_string(train.driverD);
  std::string prefix;
  if (train.kind == TrainKind::kSimple) {
    window.SetGears({a, d});
    prefix = "Driven gear  " + a + "   Driver gear  " + d;
  } else {
    const std::string b = std::to_string(train.drivenB);
    const std::string c = std::to_string(train.driverC);
    window.SetGears({a, b, c, d});
    prefix = "Driven gears  " + a + "  " + b + "  Driver gears  " + c + "  " + d;
  }
  prefix += window.entries.metricThread ? kMetricUnitLabel : kInchUnitLabel;
  RunCalculation(window, '.');
  for (const std::string& line : window.lines) {
    if (!line.starts_with(prefix)) continue;
    const std::string rest = line.substr(prefix.size());
    const std::size_t marker = rest.find("    error %  ");
    std::string error = rest.substr(marker + 13);
    if (error.ends_with("  (Simple)")) error.resize(error.size() - 10);
    return {rest.substr(0, marker), error};
  }
  ADD_FAILURE() << "the window lists no line " << prefix;
  return {};
}

std::string WithoutUnit(const std::string& cut) {
  return cut.substr(0, cut.find(' '));
}

TEST(Chart, BestTrainsAgainstBruteForceAndTheWindow) {
  std::mt19937 random(20261216);
  for (int round = 0; round < 25; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const std::size_t alternatives = static_cast<std::size_t>(round % 3);
    const auto lines = BuildChart(lathe, made.rows, {alternatives, false});
    ASSERT_EQ(lines.size(), made.rows.size());
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      std::vector<GearTrain> all =
          testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
      ASSERT_FALSE(line.trains.empty());
      std::sort(all.begin(), all.end(), [](const GearTrain& x, const GearTrain& y) {
        return x.errorPercent < y.errorPercent;
      });
      const GearTrain& best = line.trains.front();
      EXPECT_EQ(best.errorPercent, all.front().errorPercent);
      // On a tie a simple train is set up.
      const bool simpleTies = std::any_of(all.begin(), all.end(), [&](const GearTrain& t) {
        return t.errorPercent == best.errorPercent && t.kind == TrainKind::kSimple;
      });
      if (simpleTies) {
        EXPECT_EQ(best.kind, TrainKind::kSimple);
      }
      EXPECT_EQ(line.withinReach, best.errorPercent < lathe.maxErrorPercent);
      // With the alternatives, the row shows trains of the smallest errors there are.
      const auto key = [](const GearTrain& t) {
        return std::tuple(t.kind, t.drivenA, t.drivenB, t.driverC, t.driverD);
      };
      std::stable_sort(all.begin(), all.end(), [&](const GearTrain& x, const GearTrain& y) {
        return std::tuple(x.errorPercent, key(x)) < std::tuple(y.errorPercent, key(y));
      });
      all.erase(
          std::unique(all.begin(), all.end(),
                      [&](const GearTrain& x, const GearTrain& y) { return key(x) == key(y); }),
          all.end());
      std::vector<double> shown;
      for (const GearTrain& train : line.trains) shown.push_back(train.errorPercent);
      std::sort(shown.begin(), shown.end());
      std::vector<double> smallest;
      for (std::size_t n = 0; n < std::min(all.size(), alternatives + 1); ++n) {
        smallest.push_back(all[n].errorPercent);
      }
      EXPECT_EQ(shown, smallest);
      for (const GearTrain& train : line.trains) {
        const auto [value, error] = WindowTexts(made.entries, line.row, train);
        EXPECT_EQ(WithoutUnit(CutText(line.row, train, '.')), value);
        EXPECT_EQ(ErrorText(train, '.'), error);
      }
    }
  }
}

// Among the trains of the smallest error a row sets up a simple train, then the one with
// the fewest changes from the previous row's set-up, then the first in the query's order,
// however many alternatives it shows.
TEST(Chart, SetUpTrainAmongEqualErrorsAgainstBruteForce) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 25; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const auto lines = BuildChart(lathe, made.rows, {static_cast<std::size_t>(round % 3), false});
    std::optional<GearTrain> previous;
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      const std::vector<GearTrain> all =
          testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
      ASSERT_FALSE(line.trains.empty());
      const double smallest =
          std::min_element(all.begin(), all.end(), [](const GearTrain& x, const GearTrain& y) {
            return x.errorPercent < y.errorPercent;
          })->errorPercent;
      const auto key = [&](const GearTrain& train) {
        const PositionSet changes =
            previous ? ChangedPositions(*previous, train) : OccupiedPositions(train);
        return std::tuple(train.kind != TrainKind::kSimple, PositionCount(changes));
      };
      const GearTrain* expected = nullptr;
      for (const GearTrain& train : all) {
        if (train.errorPercent != smallest) continue;
        if (expected == nullptr || key(train) < key(*expected) ||
            (key(train) == key(*expected) && RanksBefore(train, *expected))) {
          expected = &train;
        }
      }
      EXPECT_EQ(line.trains.front(), *expected);
      previous = line.trains.front();
    }
  }
}

}  // namespace
}  // namespace kestrova::chart
