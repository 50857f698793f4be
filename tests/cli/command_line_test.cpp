#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <fstream>

#include "calc/initial_entries.h"
#include "cli/chart_command_line.h"
#include "cli/lathe_setup.h"
#include "platform/exception.h"
#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

TEST(ParseCommandLine, NoArgumentsGiveTheWindowsInitialEntries) {
  const CommandLine command = ParseCommandLine({});
  EXPECT_EQ(command.action, CommandLine::Action::kCalculate);
  EXPECT_EQ(command.thread, "12");
  EXPECT_FALSE(command.metricThread);
  const LatheSetUp setUp = SetUpLathe(command.lathe);
  EXPECT_EQ(setUp.entries.leadscrew, "8");
  EXPECT_EQ(setUp.entries.maxError, "1");
  EXPECT_EQ(setUp.entries.kludge, "1");
  EXPECT_FALSE(setUp.entries.metricLeadscrew);
  const auto& gears = setUp.entries.gears;
  EXPECT_TRUE(std::equal(gears.begin(), gears.end(), kInitialGears.begin()));
  EXPECT_FALSE(setUp.geometry.has_value());
}

struct ValueCase {
  std::vector<std::string> arguments;
  std::string leadscrew;
  std::string thread;
};

class ValueForms : public ::testing::TestWithParam<ValueCase> {};

// Values are the user's texts, passed on untouched: empty, signed, spaced.
TEST_P(ValueForms, PassTheTextUntouched) {
  const CommandLine command = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(SetUpLathe(command.lathe).entries.leadscrew, GetParam().leadscrew);
  EXPECT_EQ(command.thread, GetParam().thread);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueForms,
    ::testing::Values(ValueCase{{"--thread=-5"}, "8", "-5"},
                      ValueCase{{"--thread", "-5"}, "8", "-5"},
                      ValueCase{{"--leadscrew", ""}, "", "12"},
                      ValueCase{{"--leadscrew="}, "", "12"},
                      ValueCase{{"--leadscrew", " 1=2 "}, " 1=2 ", "12"},
                      ValueCase{{"--thread", "--metric-thread"}, "8", "--metric-thread"},
                      ValueCase{{"--thread=1", "--thread=2"}, "8", "2"}));

TEST(ParseCommandLine, GearListNamesLeadingBoxesAndTheRestHoldZero) {
  const auto gears = SetUpLathe(ParseCommandLine({"--gears", "20,, 30"}).lathe).entries.gears;
  EXPECT_EQ(gears[0], "20");
  EXPECT_EQ(gears[1], "");
  EXPECT_EQ(gears[2], " 30");
  for (std::size_t n = 3; n < gears.size(); ++n) EXPECT_EQ(gears[n], "0");
}

TEST(ParseCommandLine, Switches) {
  const CommandLine command = ParseCommandLine({"--metric-leadscrew", "--metric-thread"});
  EXPECT_TRUE(command.lathe.metricLeadscrew);
  EXPECT_TRUE(command.metricThread);
}

class Malformed : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Malformed, IsAUsageError) {
  EXPECT_THROW(ParseCommandLine(GetParam()), UsageError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Malformed,
    ::testing::Values(
        std::vector<std::string>{"--bogus"}, std::vector<std::string>{"12"},
        std::vector<std::string>{"--thread"}, std::vector<std::string>{"--metric-thread=yes"},
        std::vector<std::string>{"--help=1"},
        std::vector<std::string>{"--gears",
                                 "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
                                 "16,17,18,19,20,21,22,23,24,25"},
        std::vector<std::string>{"--module", "0"}, std::vector<std::string>{"--module", "1,5"},
        std::vector<std::string>{"--module", "inf"},
        std::vector<std::string>{"--module", "1", "--diametral-pitch", "16"},
        std::vector<std::string>{"--stud-to-leadscrew", "-95"},
        std::vector<std::string>{"--reach", "50"}, std::vector<std::string>{"--reach", "110-50"},
        std::vector<std::string>{"--reach", "50-"}, std::vector<std::string>{"--largest-gear", "0"},
        std::vector<std::string>{"--largest-gear", "80.5"},
        std::vector<std::string>{"--smallest-gear", "-1"},
        std::vector<std::string>{"--smallest-gear", "18.5"},
        std::vector<std::string>{"--check", "20,30,40"},
        std::vector<std::string>{"--check", "20,1"},
        std::vector<std::string>{"--check", "20,,30,40"},
        std::vector<std::string>{"--check", "40,20", "--thread", "12"},
        std::vector<std::string>{"--starts", "2"},
        std::vector<std::string>{"--check", "40,20", "--starts", "0"},
        std::vector<std::string>{"--check", "40,20", "--starts", "101"},
        std::vector<std::string>{"--dial-teeth", "16,0"},
        std::vector<std::string>{"--dial-teeth", ""},
        std::vector<std::string>{"--dial-lines", "8,4"},
        std::vector<std::string>{"--check", "40,20", "--lead-share", "0"},
        std::vector<std::string>{"--check", "40,20", "--lead-share", "50%"},
        std::vector<std::string>{"--check", "40,20", "--lead-share", "nan"},
        std::vector<std::string>{"--lead-share", "50"}, std::vector<std::string>{"--pairs", "0"},
        std::vector<std::string>{"--pairs", "4"}, std::vector<std::string>{"--pairs", "2.0"},
        std::vector<std::string>{"--pairs", ""},
        std::vector<std::string>{"--check", "40,20", "--pairs", "3"},
        std::vector<std::string>{"--check", "20,30,40,50,60"},
        std::vector<std::string>{"--check", "20,30,40,50,60,70,80,90"},
        std::vector<std::string>{"--check", "20,30,40,50,60,70", "--starts", "2"}));

// The machine file gives each value the command line leaves out, and no more.
class MachineOptions : public ::testing::Test {
 protected:
  MachineOptions() {
    std::ofstream gearset(folder_.Path("gears.txt"));
    gearset << "72\r\n36\r\n";
    for (int slot = 3; slot <= 24; ++slot) gearset << "0\r\n";
    std::ofstream(path_) << "[lathe]\nleadscrew = \"3\"\nmetric_leadscrew = true\n"
                            "max_error = \"2\"\ngears = [20, 30]\n"
                            "[geometry]\nmodule = 1.5\nstud_to_leadscrew = 110\n"
                            "reach = [50, 130]\nstud_keep_out = 12\nleadscrew_keep_out = 14\n"
                            "largest_gear = 127\n";
  }
  LatheSetUp SetUp(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"--machine", path_});
    return SetUpLathe(ParseCommandLine(arguments).lathe);
  }
  testing::ScratchFolder folder_;
  std::string path_ = folder_.Path("lathe.toml");
};

TEST_F(MachineOptions, OptionsReplaceTheFilesValues) {
  const Geometry file{1.5, 110, 50, 130, 12, 14, 127};
  const LatheSetUp plain = SetUp({});
  EXPECT_EQ(plain.entries.leadscrew, "3");
  EXPECT_TRUE(plain.entries.metricLeadscrew);
  EXPECT_EQ(plain.entries.maxError, "2");
  EXPECT_EQ(plain.entries.kludge, "1");  // not in the file: the window's initial entry
  EXPECT_EQ(plain.entries.gears[1], "30");
  EXPECT_EQ(plain.entries.gears[2], "0");
  EXPECT_EQ(plain.geometry, file);

  const LatheSetUp replaced =
      SetUp({"--leadscrew", "10", "--max-error", "1", "--kludge", "2", "--module", "2",
             "--stud-to-leadscrew", "100", "--reach", "40-90", "--stud-keep-out", "8",
             "--leadscrew-keep-out", "9", "--largest-gear", "80"});
  EXPECT_EQ(replaced.entries.leadscrew, "10");
  EXPECT_EQ(replaced.entries.maxError, "1");
  EXPECT_EQ(replaced.entries.kludge, "2");
  EXPECT_EQ(replaced.geometry, (Geometry{2, 100, 40, 90, 8, 9, 80}));
  EXPECT_EQ(SetUp({"--smallest-gear", "20"}).geometry,
            (Geometry{1.5, 110, 50, 130, 12, 14, 127, 20}));

  Geometry byPitch = file;
  byPitch.module = 25.4 / 16;
  EXPECT_EQ(SetUp({"--diametral-pitch", "16"}).geometry, byPitch);
}

TEST_F(MachineOptions, GearOptionsReplaceTheFilesGears) {
  const auto gears = [this](const std::vector<std::string>& arguments) {
    const auto boxes = SetUp(arguments).entries.gears;
    return boxes[0] + " " + boxes[1] + " " + boxes[2];
  };
  EXPECT_EQ(gears({"--gears", "40"}), "40 0 0");
  EXPECT_EQ(gears({"--gearset", folder_.Path("gears.txt")}), "72 36 0");
  EXPECT_EQ(gears({"--gearset", folder_.Path("gears.txt"), "--gears", "40"}), "40 36 0");
  std::ofstream(path_) << "[lathe]\ngearset = \"gears.txt\"\n";
  EXPECT_EQ(gears({}), "72 36 0");
}

// --pairs goes over the file's pairs, and where neither gives them a train has two pairs.
TEST_F(MachineOptions, PairsFromTheOptionElseTheFile) {
  EXPECT_EQ(SetUp({}).Pairs(), 2);
  EXPECT_EQ(SetUp({"--pairs", "1"}).Pairs(), 1);
  std::ofstream(path_) << "[lathe]\npairs = 3\n";
  EXPECT_EQ(SetUp({}).Pairs(), 3);
  EXPECT_EQ(SetUp({"--pairs=2"}).Pairs(), 2);
  EXPECT_EQ(SetUp({"--pairs=2"}).places.Of("pairs"), "") << "the file no longer answers for it";
  EXPECT_EQ(ParseCommandLine({"--check", "20,30,40,50,60,70"}).checkTeeth,
            (std::vector<int>{20, 30, 40, 50, 60, 70}));
}

// A three-pair chart with the lathe's geometry sets its trains up on two middle studs, with
// the fewest-changes plan or without. One pair charts simple trains alone. Suggestions weigh trains
// of the pairs the lathe allows.
TEST_F(MachineOptions, ChartSetsUpThePairsTheLatheAllows) {
  const std::string lathe =
      "[lathe]\ngears = [20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 80]\npairs = 3\n";
  const auto chart = [this](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--machine", path_, "--threads", "1.5mm"});
    return CommandChartDocument(ParseChartCommandLine(arguments), '.', "today");
  };
  std::ofstream(path_) << lathe
                       << "[geometry]\nmodule = 1.5\nstud_to_leadscrew = 110\nreach = [50, 130]\n"
                          "stud_keep_out = 12\nleadscrew_keep_out = 14\nlargest_gear = 127\n";
  const chart::ChartLine fitted = chart({}).lines.at(0);
  ASSERT_FALSE(fitted.trains.empty());
  EXPECT_EQ(fitted.trains.front().kind, TrainKind::kThreePair);
  ASSERT_TRUE(fitted.twoStuds.at(0).has_value());
  EXPECT_TRUE(fitted.twoStuds[0]->check.Fits());
  // The plan weighs the three-pair best against trains of fewer gears, which fill fewer
  // places: a two-pair train within the row's class fills four.
  const chart::ChartLine planned = chart({"--fewest-changes"}).lines.at(0);
  ASSERT_TRUE(planned.unplanned.has_value()) << "the plan set the row up";
  EXPECT_EQ(planned.unplanned->train, fitted.trains.front());
  EXPECT_EQ(chart::PlaceCount(planned.changes.at(0)), 4);
  EXPECT_EQ(chart({"--pairs", "2"}).lines.size(), 1u);
  std::ofstream(path_) << lathe;
  // 8 TPI, 1.5 mm: 25·50·80 / (30·35·45) cuts 1.5002 mm, nearer than any train of fewer.
  const chart::ChartLine three = chart({}).lines.at(0);
  ASSERT_FALSE(three.trains.empty());
  EXPECT_EQ(three.trains.front().kind, TrainKind::kThreePair);
  EXPECT_TRUE(three.twoStuds.empty());
  EXPECT_EQ(chart({"--fewest-changes"}).lines.at(0).unplanned->train, three.trains.front());
  // The gears make compound trains too; with one pair every train shown is simple.
  const chart::ChartLine one = chart({"--pairs", "1", "--alternatives", "3"}).lines.at(0);
  ASSERT_FALSE(one.trains.empty());
  for (const GearTrain& train : one.trains) EXPECT_EQ(train.kind, TrainKind::kSimple);
  // Suggestions weigh trains of up to the pairs the file allows.
  EXPECT_EQ(CommandLathe(ParseChartCommandLine({"--machine", path_, "--suggest", "1"}), '.').pairs,
            3);
  EXPECT_EQ(ParseChartCommandLine({"--suggest", "1", "--pairs", "1"}).lathe.pairs, 1);
}

// Only a gearset that filled every box on its own is named as the gears' source.
TEST_F(MachineOptions, NamesTheGearsetThatAloneGaveTheGears) {
  const std::string gearset = folder_.Path("gears.txt");
  EXPECT_EQ(SetUp({}).gearsetPath, std::nullopt);
  EXPECT_EQ(SetUp({"--gearset", gearset}).gearsetPath, gearset);
  EXPECT_EQ(SetUp({"--gearset", gearset, "--gears", "40"}).gearsetPath, std::nullopt);
  std::ofstream(path_) << "[lathe]\ngearset = \"gears.txt\"\n";
  EXPECT_EQ(SetUp({}).gearsetPath, gearset);
  EXPECT_EQ(SetUp({"--gears", "40"}).gearsetPath, std::nullopt);
}

TEST(GeometryOptions, GivenInPartNamesWhatIsMissing) {
  try {
    SetUpLathe(ParseCommandLine({"--module", "1.5", "--reach", "50-130"}).lathe);
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "the lathe's geometry is given only in part: --stud-to-leadscrew, --stud-keep-out, "
              "--leadscrew-keep-out, --largest-gear missing (or give a machine file with "
              "[geometry])");
  }
  const auto whole =
      SetUpLathe(ParseCommandLine({"--diametral-pitch", "16", "--reach", "50-130",
                                   "--stud-to-leadscrew", "110", "--stud-keep-out", "12",
                                   "--leadscrew-keep-out", "14", "--largest-gear", "127"})
                     .lathe)
          .geometry;
  EXPECT_EQ(whole, (Geometry{25.4 / 16, 110, 50, 130, 12, 14, 127}));
}

// The smallest gear belongs to the geometry, but a whole geometry may leave it out.
TEST(GeometryOptions, SmallestGearNeedsTheRestAndStaysBelowTheLargest) {
  const auto fault = [](const std::vector<std::string>& arguments) {
    try {
      SetUpLathe(ParseCommandLine(arguments).lathe);
    } catch (const Exception& error) {
      return error.Message();
    }
    return std::string();
  };
  EXPECT_EQ(fault({"--smallest-gear", "18"}),
            "the lathe's geometry is given only in part: --module or --diametral-pitch, "
            "--stud-to-leadscrew, --reach, --stud-keep-out, --leadscrew-keep-out, --largest-gear "
            "missing (or give a machine file with [geometry])");
  const std::vector<std::string> whole{"--module",
                                       "1",
                                       "--reach",
                                       "50-130",
                                       "--stud-to-leadscrew",
                                       "110",
                                       "--stud-keep-out",
                                       "12",
                                       "--leadscrew-keep-out",
                                       "14",
                                       "--largest-gear",
                                       "80"};
  std::vector<std::string> above = whole;
  above.insert(above.end(), {"--smallest-gear", "81"});
  EXPECT_EQ(fault(above), "the smallest gear (81 teeth) is above the largest gear (80)");
  std::vector<std::string> equal = whole;
  equal.insert(equal.end(), {"--smallest-gear", "80"});
  EXPECT_EQ(fault(equal), "");
}

}  // namespace
}  // namespace kestrova
