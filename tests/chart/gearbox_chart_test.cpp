#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "calc/gearbox.h"
#include "calc/train_arithmetic.h"
#include "chart/chart_builder.h"
#include "chart/chart_formats.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "gearset/machine_setup.h"
#include "tests/chart/random_lathes.h"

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

// From a leadscrew of 8 TPI, 20/40 cuts 8 TPI through A 2 and 4 TPI through A 1 or B 2,
// of one ratio: the 4 TPI row moves one lever rather than two.
TEST(GearboxChart, OfEqualTrainsTheFewestLeverMovesWins) {
  Lathe lathe;
  lathe.leadscrew = 8;
  lathe.kludgeFactor = 1;
  lathe.leadTpi = 8;
  lathe.maxErrorPercent = 1;
  lathe.teeth.fill(kEmptySlot);
  lathe.teeth[0] = 20;
  lathe.teeth[1] = 40;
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
