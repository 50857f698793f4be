#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <random>

#include "calc/gearbox.h"
#include "calc/shaft_setup.h"
#include "calc/train_arithmetic.h"
#include "chart/chart_builder.h"
#include "chart/chart_formats.h"
#include "chart/fewest_changes.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "chart/train_changes.h"
#include "gearset/machine_setup.h"
#include "tests/chart/every_plan.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova::chart {
namespace {

// A box of one or two levers with a few positions each; small ratios repeat products often,
// which the choice among settings of one ratio needs.
Gearbox RandomBox(std::mt19937& random) {
  const std::vector<ExactRatio> ratios = {{1, 1},   {2, 1}, {1, 2},   {9, 10}, {4, 5},
                                          {11, 16}, {2, 3}, {13, 20}, {3, 2}};
  const auto count = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Gearbox box;
  const int levers = count(1, 2);
  for (int lever = 0; lever < levers; ++lever) {
    GearboxLever made{lever == 0 ? "range" : "tumbler", {}, {}};
    const int positions = count(2, 4);
    for (int p = 0; p < positions; ++p) {
      made.positions.push_back(std::string(1, static_cast<char>('A' + p)));
      made.ratios.push_back(ratios[static_cast<std::size_t>(count(0, 8))]);
    }
    box.levers.push_back(made);
  }
  return box;
}

// The least error over every train the window counts and every setting of the box, each
// computed apart from the chart's search: the train's thread through the setting's lead.
double LeastError(const Lathe& lathe, const Gearbox& box, double wantedTpi) {
  std::vector<std::int32_t> gears;
  for (const std::int32_t teeth : lathe.teeth) {
    if (teeth != kEmptySlot) gears.push_back(teeth);
  }
  double least = std::numeric_limits<double>::infinity();
  const auto weigh = [&](double tpi) {
    least = std::min(least, ThreadErrorPercent(wantedTpi, tpi));
  };
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    const double lead = BoxedLeadTpi(lathe.leadTpi, setting.ratio);
    const std::size_t n = gears.size();
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t d = 0; d < n; ++d) {
        if (a == d) continue;
        if (gears[a] != gears[d]) weigh(SimpleTpi(lead, gears[a], gears[d]));
        for (std::size_t b = 0; b < n; ++b) {
          for (std::size_t c = 0; c < n; ++c) {
            if (b == a || b == d || c == a || c == b || c == d) continue;
            weigh(CompoundTpi(lead, gears[a], gears[b], gears[c], gears[d]));
          }
        }
      }
    }
  }
  return least;
}

double ThreadThrough(const Lathe& lathe, const Gearbox& box, const LeverPositions& levers,
                     const GearTrain& train) {
  const double lead = BoxedLeadTpi(lathe.leadTpi, SettingRatio(box, levers));
  return train.kind == TrainKind::kSimple
             ? SimpleTpi(lead, train.drivenA, train.driverD)
             : CompoundTpi(lead, train.drivenA, train.drivenB, train.driverC, train.driverD);
}

TEST(GearboxChart, EachRowTakesTheLeastErrorOverTrainsAndSettings) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const testing::RandomCase made = testing::MakeRandomCase(random, 6);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Gearbox box = RandomBox(random);
    const std::vector<ChartLine> lines =
        BuildChart(lathe, made.rows, {.alternatives = 2, .gearbox = box});
    std::optional<LeverPositions> before;
    for (const ChartLine& line : lines) {
      if (line.trains.empty()) continue;
      ASSERT_EQ(line.levers.size(), line.trains.size());
      EXPECT_EQ(line.trains.front().errorPercent, LeastError(lathe, box, line.row.wantedTpi))
          << line.row.wantedTpi;
      for (std::size_t n = 0; n < line.trains.size(); ++n) {
        // The levers shown make the train cut what the chart says it cuts...
        EXPECT_EQ(ThreadThrough(lathe, box, line.levers[n], line.trains[n]), line.trains[n].tpi);
        // ...and of the settings that do, move the fewest levers from the row above.
        if (!before) continue;
        std::size_t fewest = box.levers.size();
        for (const GearboxSetting& setting : GearboxSettings(box)) {
          if (setting.ratio == SettingRatio(box, line.levers[n])) {
            fewest = std::min(fewest, LeverMoves(*before, setting.positions));
          }
        }
        EXPECT_EQ(LeverMoves(*before, line.levers[n]), fewest);
      }
      before = line.levers.front();
    }
  }
}

// A leadscrew of 8 TPI and two gears, 20 and 40, at this maximum error.
Lathe TwentyAndForty(double maxErrorPercent) {
  Lathe lathe;
  lathe.leadscrew = 8;
  lathe.kludgeFactor = 1;
  lathe.leadTpi = 8;
  lathe.maxErrorPercent = maxErrorPercent;
  lathe.teeth.fill(kEmptySlot);
  lathe.teeth[0] = 20;
  lathe.teeth[1] = 40;
  return lathe;
}

// Rows that many trains cut exactly through many ratios, where the chart chooses among
// ties it computes only as it needs them, against every train through every setting: the
// first train is, of those of no error, the one with the fewest pairs, then the fewest gear
// changes from the row above (over its every arrangement), then the fewest lever moves,
// then the first in the query's order; the alternatives are the first trains in that order
// whose gears the ones before do not have.
TEST(GearboxChart, RowsCutExactlyChooseAmongEveryTie) {
  std::mt19937 random(20261218);
  const std::vector<std::int32_t> pool = {20, 24, 30, 32, 36, 40, 45, 48, 60, 64, 72, 80};
  const std::vector<ExactRatio> boxRatios = {{1, 1}, {2, 1}, {1, 2}, {3, 2}, {2, 3}, {4, 3}};
  const auto number = [&random](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::int32_t> gears;
    const std::size_t gearCount = 5 + number(4);
    for (std::size_t n = 0; n < gearCount; ++n) gears.push_back(pool[number(pool.size())]);
    Lathe lathe = TwentyAndForty(1);
    lathe.teeth = kestrova::testing::TeethOf(gears);
    Gearbox box;
    for (const char* name : {"range", "tumbler"}) {
      GearboxLever lever{name, {}, {}};
      for (int position = 0; position < 3; ++position) {
        lever.positions.push_back(std::string(1, static_cast<char>('A' + position)));
        lever.ratios.push_back(boxRatios[number(boxRatios.size())]);
      }
      box.levers.push_back(lever);
    }
    // The query's ratios, in the box's order of first appearance.
    std::vector<ExactRatio> ratios;
    for (const GearboxSetting& setting : GearboxSettings(box)) {
      if (std::find(ratios.begin(), ratios.end(), setting.ratio) == ratios.end()) {
        ratios.push_back(setting.ratio);
      }
    }
    std::vector<WantedThread> wanted;
    for (const char* tpi : {"4", "6", "8", "9", "12", "16", "18", "24", "32"}) {
      wanted.push_back({"", PitchUnit::kThreadsPerInch, tpi});
    }
    const std::size_t alternatives = 1 + number(3);
    const std::vector<ChartLine> lines =
        BuildChart(lathe, MergeRows(wanted), {.alternatives = alternatives, .gearbox = box});
    std::optional<ShaftSetup> previous;
    std::optional<LeverPositions> previousLevers;
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.wantedTpi);
      // Every train through every ratio, each with its ratio and its fewest lever moves.
      struct Through {
        GearTrain train;
        std::size_t moves;
      };
      std::vector<Through> all;
      for (std::size_t r = 0; r < ratios.size(); ++r) {
        std::size_t moves = box.levers.size();
        for (const GearboxSetting& setting : GearboxSettings(box)) {
          if (setting.ratio != ratios[r]) continue;
          moves =
              previousLevers ? std::min(moves, LeverMoves(*previousLevers, setting.positions)) : 0;
        }
        for (GearTrain train : kestrova::testing::EveryTrainOfUpTo(
                 2, BoxedLeadTpi(lathe.leadTpi, ratios[r]), gears, line.row.wantedTpi)) {
          train.boxRatio = static_cast<std::uint16_t>(r);
          all.push_back({train, moves});
        }
      }
      std::sort(all.begin(), all.end(), [](const Through& left, const Through& right) {
        return RanksBefore(left.train, right.train);
      });
      ASSERT_FALSE(line.trains.empty());
      const std::optional<ShaftSetup> before = previous;
      const std::optional<LeverPositions> leversBefore = previousLevers;
      previous = line.setups.front();
      previousLevers = line.levers.front();
      if (all.front().train.errorPercent != 0) continue;
      std::optional<std::tuple<int, int, std::size_t>> least;
      GearTrain chosen;
      for (const Through& tie : all) {
        if (tie.train.errorPercent != 0) break;
        for (ShaftSetup setup : Arrangements(tie.train)) {
          // Without geometry a simple train's idler is not named, and stays on.
          if (tie.train.kind == TrainKind::kSimple) setup.idler = kUnnamedIdler;
          const PlaceSet changes = before ? ChangedPlaces(*before, setup) : FilledPlaces(setup);
          const std::tuple key(PairsOf(tie.train.kind), PlaceCount(changes), tie.moves);
          if (!least || key < *least) {
            least = key;
            chosen = tie.train;
          }
        }
      }
      const GearTrain& first = line.trains.front();
      EXPECT_EQ(std::tie(first.kind, first.drivenA, first.drivenB, first.driverC, first.driverD,
                         first.boxRatio),
                std::tie(chosen.kind, chosen.drivenA, chosen.drivenB, chosen.driverC,
                         chosen.driverD, chosen.boxRatio));
      EXPECT_EQ(PlaceCount(line.changes.front()), std::get<1>(*least));
      EXPECT_EQ(leversBefore ? LeverMoves(*leversBefore, line.levers.front()) : 0,
                std::get<2>(*least));
      // The alternatives: the first trains of gears not shown yet.
      const auto gearsOf = [](const GearTrain& train) {
        std::array<std::int32_t, 4> teeth{train.drivenA, train.drivenB, train.driverC,
                                          train.driverD};
        std::sort(teeth.begin(), teeth.end());
        return teeth;
      };
      std::vector<std::array<std::int32_t, 4>> shown{gearsOf(first)};
      std::vector<GearTrain> expected{first};
      for (const Through& each : all) {
        if (expected.size() > alternatives) break;
        if (std::find(shown.begin(), shown.end(), gearsOf(each.train)) != shown.end()) continue;
        shown.push_back(gearsOf(each.train));
        expected.push_back(each.train);
      }
      ASSERT_EQ(line.trains.size(), expected.size());
      for (std::size_t n = 1; n < expected.size(); ++n) {
        EXPECT_EQ(line.trains[n], expected[n]) << n;
      }
    }
  }
}

// From a leadscrew of 8 TPI, 20/40 cuts 8 TPI through A 2 and 4 TPI through A 1 or B 2,
// of one ratio: the 4 TPI row moves one lever rather than two.
TEST(GearboxChart, OfEqualTrainsTheFewestLeverMovesWins) {
  const Lathe lathe = TwentyAndForty(1);
  const Gearbox box{
      {{"range", {"A", "B"}, {{1, 1}, {2, 1}}}, {"tumbler", {"1", "2"}, {{1, 1}, {1, 2}}}}};
  std::vector<ChartRow> rows =
      MergeRows({{"", PitchUnit::kThreadsPerInch, "4"}, {"", PitchUnit::kThreadsPerInch, "8"}});
  const std::vector<ChartLine> lines = BuildChart(lathe, rows, {.gearbox = box});
  ASSERT_EQ(lines.size(), 2u);
  for (const ChartLine& line : lines) ASSERT_EQ(line.trains.front().errorPercent, 0);
  // The finer pitch first.
  EXPECT_EQ(PositionsText(box, lines[0].levers.front()), "A 2");
  EXPECT_EQ(PositionsText(box, lines[1].levers.front()), "A 1");
  EXPECT_EQ(lines[1].movedLevers.front(), 2u);

  // Every format shows the positions and the box's ratio, and names the lever moved.
  ChartDocument document;
  document.lathe = lathe;
  document.lines = lines;
  document.gearbox = box;
  const std::vector<std::pair<ChartFormat, std::vector<std::string>>> shown = {
      {ChartFormat::kText, {"Levers", "A 2", "A 1", "tumbler"}},
      {ChartFormat::kMarkdown, {"Levers", "A 2", "A 1", "tumbler"}},
      {ChartFormat::kHtml, {"Levers", "A 2", "A 1", "tumbler"}},
      {ChartFormat::kCsv, {",gearbox,gearbox_ratio\r\n", ",A 2,1/2\r\n", ",A 1,1/1\r\n"}},
      {ChartFormat::kJson, {"\"gearbox\": \"A 2\"", "\"gearbox_ratio\": \"1/2\"", "\"tumbler\""}},
  };
  for (const auto& [format, texts] : shown) {
    std::ostringstream out;
    WriteChart(out, document, format);
    for (const std::string& text : texts) {
      EXPECT_NE(out.str().find(text), std::string::npos) << text << " in\n" << out.str();
    }
  }
}

// From a leadscrew of 8 TPI, 40/20 cuts 16 TPI through ratio 1 alone, set as A 1, B 2 or
// C 1, and 20/40 cuts 1 TPI through ratio 4 alone, B 3. Setting a row's levers as they
// come, the first row would take A 1 and the second move both levers; the plan looks ahead
// and moves one.
TEST(GearboxChart, ThePlanSetsTheLeversForTheRowsBelow) {
  const Lathe lathe = TwentyAndForty(1);
  const Gearbox box{{{"range", {"A", "B", "C"}, {{1, 1}, {2, 1}, {1, 1}}},
                     {"tumbler", {"1", "2", "3"}, {{1, 1}, {1, 2}, {2, 1}}}}};
  const std::vector<ChartLine> lines = BuildChart(
      lathe,
      MergeRows({{"", PitchUnit::kThreadsPerInch, "16"}, {"", PitchUnit::kThreadsPerInch, "1"}}),
      {.fewestChanges = true, .gearbox = box});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(PositionsText(box, lines[0].levers.front()), "B 2");
  EXPECT_EQ(PositionsText(box, lines[1].levers.front()), "B 3");
  EXPECT_EQ(lines[1].movedLevers.front(), 2u);
}

// The plan through a box whose ratios repeat, against every choice of a train within the
// error, its arrangement and a setting of the box on each row (the nearest trains for a
// row out of reach, which count no error): none has fewer gear changes, then fewer lever
// moves, then smaller errors. Rows by number, so that no class rules a train out.
TEST(GearboxChart, FewestChangesAgainstEveryPlanThroughTheBox) {
  std::mt19937 random(1226);
  int compared = 0;
  int sharedRatios = 0;
  while (compared < 60) {
    const testing::RandomCase made = testing::MakeRandomCase(random, 4);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Gearbox box = RandomBox(random);
    std::vector<LeverPositions> settings;
    std::vector<ExactRatio> ratios;
    for (const GearboxSetting& setting : GearboxSettings(box)) {
      settings.push_back(setting.positions);
      ratios.push_back(setting.ratio);
    }
    std::vector<WantedThread> threads(3);
    for (WantedThread& thread : threads) {
      thread = {"", PitchUnit::kThreadsPerInch,
                std::to_string(std::uniform_int_distribution<int>(2, 40)(random))};
    }
    const std::vector<ChartRow> rows = MergeRows(threads);
    std::vector<std::vector<PlanSetUp>> every;
    std::size_t plans = 1;
    for (const ChartRow& row : rows) {
      const double least = LeastError(lathe, box, row.wantedTpi);
      const bool within = least < lathe.maxErrorPercent;
      std::vector<PlanSetUp> setUps;
      for (std::size_t s = 0; s < settings.size(); ++s) {
        const std::vector<GearTrain> trains = kestrova::testing::EveryArrangement(
            BoxedLeadTpi(lathe.leadTpi, ratios[s]), lathe.teeth, row.wantedTpi);
        for (const GearTrain& train : trains) {
          if (within ? !(train.errorPercent < lathe.maxErrorPercent)
                     : train.errorPercent != least) {
            continue;
          }
          for (const ShaftSetup& setup : Arrangements(train)) {
            setUps.push_back({TeethByPlace(setup), within ? train.errorPercent : 0,
                              static_cast<std::uint16_t>(s)});
          }
        }
      }
      plans *= std::max<std::size_t>(setUps.size(), 1);
      every.push_back(std::move(setUps));
    }
    if (plans > 200000 || every.front().empty()) continue;
    ++compared;
    for (auto ratio = ratios.begin(); ratio != ratios.end(); ++ratio) {
      if (std::find(ratio + 1, ratios.end(), *ratio) != ratios.end()) {
        ++sharedRatios;
        break;
      }
    }
    const std::vector<ChartLine> lines =
        BuildChart(lathe, rows, {.fewestChanges = true, .gearbox = box});
    PlanScore score;
    for (const ChartLine& line : lines) {
      const GearTrain& train = line.trains.front();
      const double error = line.withinReach ? train.errorPercent : 0;
      score.changes += PlaceCount(line.changes.front());
      score.leverMoves += std::popcount(line.movedLevers.front());
      score.largestError = std::max(score.largestError, error);
      score.totalError += error;
      // The levers the plan chose cut the train's thread.
      EXPECT_EQ(ThreadThrough(lathe, box, line.levers.front(), train), train.tpi);
    }
    EXPECT_EQ(score, testing::LeastByEveryChoice(every, settings)) << compared;
  }
  // Boxes that set a ratio more than one way, where the plan chose among the settings.
  EXPECT_GT(sharedRatios, 20);
}

// Every train ties within an error of 1e300 through 64 settings of different ratios: each
// row weighs the set-ups of as many settings as the plan takes, fewer than a row may hold,
// and says so.
TEST(GearboxChart, RowsOfMoreSettingsThanThePlanWeighs) {
  const Lathe lathe = TwentyAndForty(1e300);
  Gearbox box{{{"range", {}, {}}, {"tumbler", {}, {}}}};
  for (std::uint64_t p = 0; p < 8; ++p) {
    box.levers[0].positions.push_back(std::to_string(p));
    box.levers[0].ratios.push_back({p + 1, 1});
    box.levers[1].positions.push_back(std::to_string(p));
    box.levers[1].ratios.push_back({1, 9 + p * 8});
  }
  const std::vector<ChartLine> lines = BuildChart(lathe, MergeRows(ParseThreadList("tpi:1-5")),
                                                  {.fewestChanges = true, .gearbox = box});
  ASSERT_EQ(lines.size(), 5u);
  for (const ChartLine& line : lines) {
    EXPECT_GT(line.planSetUps, 0u);
    EXPECT_LT(line.planSetUps, kPlanSetUpsPerRow);
  }
}

// The example lathe's plate: every UNC thread in the box's range, 4 to 56 TPI, cut exactly,
// and planned for the fewest changes, one train for them all, the levers doing the rest.
TEST(GearboxChart, TheExampleLatheCutsUncOnItsLevers) {
  const LatheSetUp setUp = SetUpMachine(ReadMachineFile(KESTROVA_GEARBOX_EXAMPLE));
  const Lathe lathe = ReadLathe(setUp.entries, '.');
  std::vector<ChartRow> rows = MergeRows(ParseThreadList("unc"));
  std::erase_if(rows, [](const ChartRow& row) { return row.wantedTpi > 56; });
  const std::vector<ChartLine> lines = BuildChart(
      lathe, rows, {.fewestChanges = true, .geometry = setUp.geometry, .gearbox = setUp.gearbox});
  ASSERT_FALSE(lines.empty());
  for (const ChartLine& line : lines) {
    SCOPED_TRACE(line.row.wantedTpi);
    ASSERT_FALSE(line.trains.empty());
    EXPECT_EQ(line.trains.front().errorPercent, 0);
    EXPECT_TRUE(line.fits.front().Fits());
    if (&line != &lines.front()) {
      EXPECT_EQ(line.changes.front(), PlaceSet{0});
    }
  }
}

// The advice counts a row within as the chart with the gear added does, through the box: a
// row it claims is within the chart's error once the gear is on hand, and no row it leaves
// out is.
TEST(GearboxChart, TheAdviceCountsRowsAsTheChartWithTheBox) {
  std::mt19937 random(1218);
  int advised = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    testing::RandomCase made = testing::MakeRandomCase(random, 3);
    made.entries.maxError = "0.05";
    const Lathe lathe = ReadLathe(made.entries, '.');
    const Gearbox box = RandomBox(random);
    const SuggestionResult advice =
        SuggestGears(lathe, made.rows, 1, {20, 60}, {}, std::nullopt, box);
    if (advice.rounds.empty()) continue;
    ++advised;
    const GearSuggestion& gear = advice.rounds.front();
    ASSERT_EQ(gear.levers.size(), gear.trains.size());
    Lathe added = lathe;
    const auto slot = std::find(added.teeth.begin(), added.teeth.end(), kEmptySlot);
    ASSERT_NE(slot, added.teeth.end());
    *slot = gear.teeth;
    const std::vector<ChartLine> lines = BuildChart(added, made.rows, {.gearbox = box});
    for (std::size_t r = 0; r < lines.size(); ++r) {
      const bool claimed =
          std::find(gear.rowsReached.begin(), gear.rowsReached.end(), r) != gear.rowsReached.end();
      const bool before =
          std::find(advice.initiallyOutOfReach.begin(), advice.initiallyOutOfReach.end(), r) ==
          advice.initiallyOutOfReach.end();
      EXPECT_EQ(lines[r].withinReach, claimed || before) << r;
    }
    // Each train reached cuts what it says through the levers named.
    for (std::size_t k = 0; k < gear.trains.size(); ++k) {
      EXPECT_EQ(ThreadThrough(added, box, gear.levers[k], gear.trains[k]), gear.trains[k].tpi);
    }
  }
  EXPECT_GE(advised, 6);
}

}  // namespace
}  // namespace kestrova::chart
