// The chart's trains against brute force, and its texts against the window's lines.
#include "chart/chart_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <tuple>

#include "calc/gear_search.h"
#include "chart/chart_texts.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/brute_force_trains.h"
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

bool SameGears(const GearTrain& x, const GearTrain& y) {
  std::array<std::int32_t, 4> first{x.drivenA, x.drivenB, x.driverC, x.driverD};
  std::array<std::int32_t, 4> second{y.drivenA, y.drivenB, y.driverC, y.driverD};
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  return first == second;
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
    const auto lines = BuildChart(lathe, made.rows, {.alternatives = alternatives});
    ASSERT_EQ(lines.size(), made.rows.size());
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      std::vector<GearTrain> all =
          kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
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
      // The alternatives: the best-ranked trains whose gears differ from the set-up's and
      // from each other's.
      std::sort(all.begin(), all.end(), RanksBefore);
      all.erase(std::unique(all.begin(), all.end()), all.end());
      std::vector<GearTrain> expected{best};
      for (const GearTrain& train : all) {
        if (expected.size() > alternatives) break;
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const GearTrain& shown) { return SameGears(shown, train); })) {
          expected.push_back(train);
        }
      }
      EXPECT_EQ(line.trains, expected);
      for (const GearTrain& train : line.trains) {
        const auto [value, error] = WindowTexts(made.entries, line.row, train);
        EXPECT_EQ(WithoutUnit(CutText(line.row, train, '.')), value);
        EXPECT_EQ(ErrorText(train, '.'), error);
      }
    }
  }
}

PlaceSet ChangesFrom(const std::optional<ShaftSetup>& previous, const ShaftSetup& setup) {
  return previous ? ChangedPlaces(*previous, setup) : FilledPlaces(setup);
}

// Among the trains of the smallest error and their arrangements a row sets up a simple
// train, then the one with the fewest changes from the previous row's set-up, then the
// first in the query's order and the arrangements' order, however many alternatives it
// shows. Each alternative goes on in its arrangement of the fewest changes from that
// set-up, and the changes named are those from it.
TEST(Chart, SetUpAmongEqualErrorsAgainstBruteForce) {
  std::mt19937 random(20261217);
  for (int round = 0; round < 25; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const auto lines =
        BuildChart(lathe, made.rows, {.alternatives = static_cast<std::size_t>(round % 3)});
    std::optional<ShaftSetup> previous;
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      std::vector<GearTrain> all =
          kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
      std::sort(all.begin(), all.end(), RanksBefore);
      ASSERT_FALSE(line.trains.empty());
      const auto key = [&](const GearTrain& train, const ShaftSetup& setup) {
        return std::tuple(train.kind != TrainKind::kSimple,
                          PlaceCount(ChangesFrom(previous, setup)));
      };
      std::optional<std::pair<GearTrain, ShaftSetup>> expected;
      for (const GearTrain& train : all) {
        if (train.errorPercent != all.front().errorPercent) break;
        for (const ShaftSetup& setup : Arrangements(train)) {
          if (!expected || key(train, setup) < key(expected->first, expected->second)) {
            expected = {train, setup};
          }
        }
      }
      EXPECT_EQ(line.trains.front(), expected->first);
      EXPECT_EQ(line.setups.front(), expected->second);
      ASSERT_EQ(line.setups.size(), line.trains.size());
      ASSERT_EQ(line.changes.size(), line.trains.size());
      for (std::size_t n = 0; n < line.trains.size(); ++n) {
        const Arrangements arrangements(line.trains[n]);
        EXPECT_NE(std::find(arrangements.begin(), arrangements.end(), line.setups[n]),
                  arrangements.end());
        EXPECT_EQ(line.changes[n], ChangesFrom(previous, line.setups[n]));
        if (n == 0) continue;
        for (const ShaftSetup& other : arrangements) {
          EXPECT_LE(PlaceCount(line.changes[n]), PlaceCount(ChangesFrom(previous, other)));
        }
      }
      previous = line.setups.front();
    }
  }
}

// Places by shaft, and the idler: without geometry it is one unnamed gear, changed only
// when a compound train was on before. A leadscrew gear kept from a compound train to a
// simple one, or back, moves plane with its spacer: a change. The changes name the places
// in a fixed order.
// A chart of simple trains alone, or of up to three pairs: each row sets up a train of the
// least error and, among equal ones, of the first's number of pairs, in its arrangement of
// the fewest changes from the row before, then the first in the query's order and the
// arrangements'; its alternatives are the best-ranked trains of other gears. Against every
// selection of up to six gears.
TEST(Chart, OneOrThreePairsAgainstEverySelection) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 16; ++round) {
    const auto made = testing::MakeRandomCase(random, 7);
    const Lathe lathe = ReadLathe(made.entries, '.');
    std::vector<std::int32_t> gears;
    for (const std::int32_t teeth : lathe.teeth) {
      if (teeth != kEmptySlot) gears.push_back(teeth);
    }
    const int pairs = round % 2 == 0 ? 1 : 3;
    const auto alternatives = static_cast<std::size_t>(round % 3);
    const auto lines = BuildChart(lathe, made.rows, {.alternatives = alternatives, .pairs = pairs});
    std::optional<ShaftSetup> previous;
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch + " on round " + std::to_string(round));
      const std::vector<GearTrain> all =
          kestrova::testing::EveryTrainOfUpTo(pairs, lathe.leadTpi, gears, line.row.wantedTpi);
      ASSERT_FALSE(line.trains.empty());
      std::optional<std::pair<GearTrain, ShaftSetup>> expected;
      const auto changes = [&](const ShaftSetup& setup) {
        return PlaceCount(ChangesFrom(previous, setup));
      };
      for (const GearTrain& train : all) {
        if (train.errorPercent != all.front().errorPercent) break;
        if (train.kind != all.front().kind) continue;
        for (const ShaftSetup& setup : Arrangements(train)) {
          if (!expected || changes(setup) < changes(expected->second)) expected = {train, setup};
        }
      }
      EXPECT_EQ(line.trains.front(), expected->first);
      EXPECT_EQ(line.setups.front(), expected->second);
      std::vector<GearTrain> shown{line.trains.front()};
      const auto gearsOf = [](const GearTrain& train) {
        std::array<std::int32_t, 6> teeth{train.drivenA, train.drivenB, train.drivenE,
                                          train.driverC, train.driverD, train.driverF};
        std::sort(teeth.begin(), teeth.end());
        return teeth;
      };
      for (const GearTrain& train : all) {
        if (shown.size() > alternatives) break;
        if (std::none_of(shown.begin(), shown.end(), [&](const GearTrain& other) {
              return gearsOf(other) == gearsOf(train);
            })) {
          shown.push_back(train);
        }
      }
      EXPECT_EQ(line.trains, shown);
      previous = line.setups.front();
    }
  }
  const Lathe lathe = ReadLathe(testing::MakeRandomCase(random, 7).entries, '.');
  for (const int pairs : {0, 4}) {
    EXPECT_THROW(static_cast<void>(BuildChart(lathe, {}, {.pairs = pairs})), std::invalid_argument);
  }
}

TEST(Chart, ChangesCountedByShaft) {
  const ShaftSetup compound{.stud = 48, .middleIn = 44, .middleOut = 50, .leadscrew = 60};
  const ShaftSetup simple{.stud = 48, .leadscrew = 60};
  const ShaftSetup otherSimple{.stud = 20, .leadscrew = 127};
  const ShaftSetup withIdler{.stud = 48, .idler = 44, .leadscrew = 60};
  const ShaftSetup threePairs{.stud = 48,
                              .middleIn = 44,
                              .middleOut = 50,
                              .leadscrew = 60,
                              .middle2In = 30,
                              .middle2Out = 40};
  struct Case {
    ShaftSetup before, after;
    std::string changes;
  } cases[] = {
      {simple, compound, "middle-in middle-out leadscrew"},
      {compound, simple, "middle-in middle-out leadscrew"},
      {simple, otherSimple, "stud leadscrew"},
      {compound, {.stud = 50, .middleIn = 44, .middleOut = 48, .leadscrew = 60}, "stud middle-out"},
      {compound, compound, ""},
      // A named idler of the compound's middle-in teeth stays on; the stud gear keeps its
      // plane.
      {compound, withIdler, "middle-out leadscrew"},
      {withIdler, compound, "middle-out leadscrew"},
      {withIdler, {.stud = 48, .idler = 45, .leadscrew = 60}, "middle-in"},
      // A three-pair train's leadscrew gear runs in the stud gear's plane, as a simple
      // train's does.
      {compound, threePairs, "middle2-in middle2-out leadscrew"},
      {threePairs, simple, "middle-in middle-out middle2-in middle2-out"},
      {threePairs,
       {.stud = 48,
        .middleIn = 44,
        .middleOut = 50,
        .leadscrew = 60,
        .middle2In = 40,
        .middle2Out = 30},
       "middle2-in middle2-out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceNames(ChangedPlaces(c.before, c.after)), c.changes);
  }
  EXPECT_EQ(PlaceNames(FilledPlaces(simple)), "stud middle-in leadscrew");
  EXPECT_EQ(PlaceNames(FilledPlaces(compound)), "stud middle-in middle-out leadscrew");
  EXPECT_EQ(PlaceNameList(kStudPlace | kLeadscrewPlace),
            (std::vector<std::string>{"stud", "leadscrew"}));
  EXPECT_EQ(PlaceInitials(FilledPlaces(threePairs)), "S Mi Mo M2i M2o L");
  EXPECT_EQ(PlaceInitials(FilledPlaces(compound)), "S Mi Mo L");
}

// On the window's initial lathe 4 mm is the simple 48 60 and 4.5 mm the compound
// 48 44 50 60: the stud's 60 stays, both middle gears go on, and the leadscrew's 48 stays
// on its shaft but moves out to the middle-out gear's plane.
TEST(Chart, BothMiddleGearsGoOnAfterASimpleTrain) {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  const auto lines = BuildChart(lathe, MergeRows(ParseThreadList("4mm,4.5mm")), {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].trains.front().kind, TrainKind::kSimple);
  EXPECT_EQ(PlaceNames(lines[1].changes.front()), "middle-in middle-out leadscrew");
}

}  // namespace
}  // namespace kestrova::chart
