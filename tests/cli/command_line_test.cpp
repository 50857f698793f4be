#include "cli/command_line.h"

#include <gtest/gtest.h>

#include "cli/gear_entries.h"
#include "ui/initial_entries.h"

namespace kestrova {
namespace {

TEST(ParseCommandLine, NoArgumentsGiveTheWindowsInitialEntries) {
  const CommandLine command = ParseCommandLine({});
  EXPECT_EQ(command.action, CommandLine::Action::kCalculate);
  EXPECT_EQ(command.leadscrew, "8");
  EXPECT_EQ(command.thread, "12");
  EXPECT_EQ(command.maxError, "1");
  EXPECT_EQ(command.kludge, "1");
  EXPECT_FALSE(command.metricLeadscrew);
  EXPECT_FALSE(command.metricThread);
  const auto gears = GearEntries(command);
  EXPECT_TRUE(std::equal(gears.begin(), gears.end(), kInitialGears.begin()));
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
  EXPECT_EQ(command.leadscrew, GetParam().leadscrew);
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
  const auto gears = GearEntries(ParseCommandLine({"--gears", "20,, 30"}));
  EXPECT_EQ(gears[0], "20");
  EXPECT_EQ(gears[1], "");
  EXPECT_EQ(gears[2], " 30");
  for (std::size_t n = 3; n < gears.size(); ++n) EXPECT_EQ(gears[n], "0");
}

TEST(ParseCommandLine, Switches) {
  const CommandLine command = ParseCommandLine({"--metric-leadscrew", "--metric-thread"});
  EXPECT_TRUE(command.metricLeadscrew);
  EXPECT_TRUE(command.metricThread);
}

class Malformed : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(Malformed, IsAUsageError) {
  EXPECT_THROW(ParseCommandLine(GetParam()), UsageError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Malformed,
    ::testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"12"},
                      std::vector<std::string>{"--thread"},
                      std::vector<std::string>{"--metric-thread=yes"},
                      std::vector<std::string>{"--help=1"},
                      std::vector<std::string>{"--gears",
                                               "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
                                               "16,17,18,19,20,21,22,23,24,25"}));

}  // namespace
}  // namespace kestrova
