#include "calc/calc_inputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "tests/support/fake_window.h"
#include "tests/support/throws_with_message.h"

namespace kestrova {
namespace {

using testing::FakeWindow;
using testing::ThrowsWithMessage;

TEST(ReadCalcInputs, WindowDefaults) {
  FakeWindow window;
  const CalcInputs inputs = ReadCalcInputs(window, '.');
  EXPECT_EQ(inputs.lathe.leadTpi, 8);
  EXPECT_EQ(inputs.thread.tpi, 12);
  EXPECT_EQ(inputs.lathe.maxErrorPercent, 1);
  EXPECT_EQ(inputs.lathe.kludgeFactor, 1);
  EXPECT_FALSE(inputs.thread.metric);
  EXPECT_EQ(inputs.unitLabel, "    TPI   ");
  const GearTeeth expected = {32, 36, 44, 48, 50, 60, 80, 80, 32, 1, 1, 1,
                              1,  1,  1,  1,  1,  1,  1,  1,  1,  1, 1, 1};
  EXPECT_EQ(inputs.lathe.teeth, expected);
  EXPECT_TRUE(window.lines.empty());
}

TEST(ReadCalcInputs, TeethBelowTwoMarkAnEmptySlot) {
  FakeWindow window;
  window.SetGears({"0", "1", "-5", "2", " 32", "$20", "x20", "-2147483648", "2147483647"});
  const GearTeeth teeth = ReadCalcInputs(window, '.').lathe.teeth;
  const std::vector<std::int32_t> leading(teeth.begin(), teeth.begin() + 9);
  EXPECT_EQ(leading, (std::vector<std::int32_t>{1, 1, 1, 2, 32, 32, 32, 1, 2147483647}));
}

struct Conversion {
  std::string name;
  std::function<void(FakeWindow&)> setUp;
  double leadTpi;
  double requiredTpi;
  friend void PrintTo(const Conversion& c, std::ostream* out) { *out << c.name; }
};

class LeadscrewAndThread : public ::testing::TestWithParam<Conversion> {};

TEST_P(LeadscrewAndThread, InThreadsPerInch) {
  FakeWindow window;
  GetParam().setUp(window);
  const CalcInputs inputs = ReadCalcInputs(window, '.');
  EXPECT_EQ(inputs.lathe.leadTpi, GetParam().leadTpi);
  EXPECT_EQ(inputs.thread.tpi, GetParam().requiredTpi);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadscrewAndThread,
    ::testing::Values(Conversion{"MetricLeadscrew3mm",
                                 [](FakeWindow& w) {
                                   w.entries.metricLeadscrew = true;
                                   w.entries.leadscrew = "3";
                                 },
                                 8.466666666666667, 12},
                      // The kludge factor multiplies the leadscrew after its metric conversion.
                      Conversion{"MetricLeadscrew3mmKludge2",
                                 [](FakeWindow& w) {
                                   w.entries.metricLeadscrew = true;
                                   w.entries.leadscrew = "3";
                                   w.entries.kludge = "2";
                                 },
                                 16.933333333333334, 12},
                      Conversion{"MetricThread1point5",
                                 [](FakeWindow& w) {
                                   w.entries.metricThread = true;
                                   w.entries.required = "1.5";
                                 },
                                 8, 16.933333333333334},
                      Conversion{"KludgeLeavesTheThread",
                                 [](FakeWindow& w) { w.entries.kludge = "2"; }, 16, 12},
                      Conversion{"SpacesAndTrailingSeparator",
                                 [](FakeWindow& w) {
                                   w.entries.leadscrew = " 12 ";
                                   w.entries.required = "12.";
                                 },
                                 12, 12}),
    [](const auto& info) { return info.param.name; });

TEST(ReadCalcInputs, MetricThreadSetsThePitchLabel) {
  FakeWindow window;
  window.entries.metricThread = true;
  EXPECT_EQ(ReadCalcInputs(window, '.').unitLabel, "   Pitch ");
}

TEST(ReadCalcInputs, SeparatorComesFromTheCaller) {
  FakeWindow window;
  window.entries.maxError = "1,5";
  EXPECT_EQ(ReadCalcInputs(window, ',').lathe.maxErrorPercent, 1.5);
  EXPECT_TRUE(ThrowsWithMessage<EConvertError>([&] { ReadCalcInputs(window, '.'); },
                                               "'1,5' is not a valid floating point value"));
}

struct Failure {
  std::string name;
  std::function<void(FakeWindow&)> setUp;
  std::string message;
  bool resultsKept;  // otherwise the results area is left empty
  friend void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }
};

class FailingEntries : public ::testing::TestWithParam<Failure> {};

TEST_P(FailingEntries, StopAtTheFirstFailingStep) {
  FakeWindow window;
  window.lines = {"previous result"};
  GetParam().setUp(window);
  EXPECT_TRUE(
      ThrowsWithMessage<Exception>([&] { ReadCalcInputs(window, '.'); }, GetParam().message));
  const std::vector<std::string> expected = GetParam().resultsKept
                                                ? std::vector<std::string>{"previous result"}
                                                : std::vector<std::string>{};
  EXPECT_EQ(window.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailingEntries,
    ::testing::Values(
        Failure{"LeadscrewText", [](FakeWindow& w) { w.entries.leadscrew = "abc"; },
                "'abc' is not a valid floating point value", true},
        Failure{"LeadscrewBeyondDouble", [](FakeWindow& w) { w.entries.leadscrew = "1e400"; },
                "Floating point overflow", true},
        Failure{"MetricLeadscrewZero",
                [](FakeWindow& w) {
                  w.entries.metricLeadscrew = true;
                  w.entries.leadscrew = ".";
                },
                "Floating point division by zero", true},
        Failure{"GearBeforeLaterEntries",
                [](FakeWindow& w) {
                  w.entries.gears[4] = "abc";
                  w.entries.required = "xyz";
                },
                "'abc' is not a valid integer value", false},
        Failure{"EmptyGear", [](FakeWindow& w) { w.entries.gears[23] = ""; },
                "'' is not a valid integer value", false},
        Failure{"GearTrailingSpace", [](FakeWindow& w) { w.entries.gears[0] = "32 "; },
                "'32 ' is not a valid integer value", false},
        Failure{"RequiredText", [](FakeWindow& w) { w.entries.required = "1 2"; },
                "'1 2' is not a valid floating point value", false},
        Failure{"KludgeBeyondDouble", [](FakeWindow& w) { w.entries.kludge = "1e309"; },
                "Floating point overflow", false},
        Failure{"LeadscrewTimesKludge",
                [](FakeWindow& w) {
                  w.entries.leadscrew = "1e300";
                  w.entries.kludge = "1e10";
                },
                "Floating point overflow", false},
        // The division by zero comes before the maximum error is read.
        Failure{"MetricThreadZero",
                [](FakeWindow& w) {
                  w.entries.metricThread = true;
                  w.entries.required = "0";
                  w.entries.maxError = "bad";
                },
                "Floating point division by zero", false},
        Failure{"MaxErrorOtherSeparator", [](FakeWindow& w) { w.entries.maxError = "1,5"; },
                "'1,5' is not a valid floating point value", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova
