/*
 * Runs the whole gear search against a fake window and checks the text it lists. Each test fills
 * in the window's entries, calls RunCalculation with a decimal separator, and reads back the
 * lines, so the entries must be set before the call. The tables cover the wording and cut of
 * lines, the advice given when too few or too many are found, the memory that refuses repeated
 * trains, and arithmetic faults that end a search part way. Expected counts and indexes depend on
 * the order in which trains are tried.
 */
#include "calc/gear_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/train_arithmetic.h"
#include "tests/support/fake_window.h"
#include "tests/support/throws_with_message.h"

namespace kestrova {
namespace {

using testing::FakeWindow;
using testing::ThrowsWithMessage;

const std::vector<std::string_view> kAssortedGears = {"20", "25", "30",  "35",  "40",  "45",
                                                      "50", "55", "60",  "65",  "70",  "75",
                                                      "80", "90", "100", "110", "120", "127"};

// lineCount is exact, while lines holds just the ones worth checking, indexed from 0. PrintTo
// makes the test framework show the name instead of the bytes of the struct.
struct Run {
  std::string name;
  std::function<void(FakeWindow&)> setUp;
  std::size_t lineCount;
  std::vector<std::pair<std::size_t, std::string>> lines;  // index, exact text
  friend void PrintTo(const Run& run, std::ostream* out) { *out << run.name; }
};

class Calculation : public ::testing::TestWithParam<Run> {};

TEST_P(Calculation, ListsTheLines) {
  FakeWindow window;
  GetParam().setUp(window);
  RunCalculation(window, '.');
  // ASSERT ends the run on a wrong count, so the indexing below stays within the lines.
  ASSERT_EQ(window.lines.size(), GetParam().lineCount);
  for (const auto& [index, text] : GetParam().lines) {
    EXPECT_EQ(window.lines[index], text) << "line " << index + 1;
  }
}

const std::string kNoMatches = "No matches found, run again with a bigger allowable error";

INSTANTIATE_TEST_SUITE_P(
    Runs, Calculation,
    ::testing::Values(
        Run{"Defaults",
            [](FakeWindow&) {},
            3,
            {{0, "Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0"},
             {1, "Driven gear  48   Driver gear  32    TPI   12    error %  0  (Simple)"},
             {2, "Driven gears  48  80  Driver gears  32  80    TPI   12    error %  0"}}},
        Run{"MaxError3",
            [](FakeWindow& w) { w.entries.maxError = "3"; },
            26,
            {{0, "Driven gears  32  80  Driver gears  36  48    TPI   11.85    error %  1.234"},
             {24, " "},
             {25, " TRY AGAIN WITH A SMALLER ALLOWABLE ERROR"}}},
        Run{"MetricThread1point5",
            [](FakeWindow& w) {
              // The error is measured on threads per inch, not on the pitch. 1.5 mm is 16.933 TPI,
              // and 8 · 36 · 60 / (32 · 32) is 16.875, which is 0.344 % off; the pitches 1.505 and
              // 1.5 would give 0.345.
              w.entries.metricThread = true;
              w.entries.required = "1.5";
              w.entries.maxError = "2";
            },
            9,
            {{0, "Driven gears  36  60  Driver gears  32  32   Pitch 1.505    error %  0.344"}}},
        Run{"MaxErrorZeroListsNothing",
            [](FakeWindow& w) { w.entries.maxError = "0"; },
            1,
            {{0, kNoMatches}}},
        Run{"MaxError3point9IsBelowTheAdviceLimit",
            [](FakeWindow& w) {
              w.entries.required = "100";
              w.entries.maxError = "3.9";
            },
            1,
            {{0, kNoMatches}}},
        Run{"MaxError3point91",
            [](FakeWindow& w) {
              // Above 3.9 an empty result lists nothing at all, not even the advice to allow a
              // bigger error.
              w.entries.required = "100";
              w.entries.maxError = "3.91";
            },
            0,
            {}},
        Run{"MaxErrorNextDoubleAbove3point9",
            [](FakeWindow& w) {
              // The very next double after 3.9 already counts as above it, so the limit is
              // compared in double precision with no tolerance.
              w.entries.required = "100";
              w.entries.maxError = "3.9000000000000004";
            },
            0,
            {}},
        Run{"EmptySlotIsNeverPartOfATrain",
            [](FakeWindow& w) {
              // 0.1 mm is 254 TPI, over 31 times the 8 TPI of the default leadscrew. The default
              // gears come nowhere near that, so a match here would mean an empty slot was used as
              // a gear.
              w.entries.metricThread = true;
              w.entries.required = "0.1";
            },
            1,
            {{0, kNoMatches}}},
        Run{"ExactTrainInMetricShowsThePitch",
            [](FakeWindow& w) {
              // This is 25.4 / 12, so the default 12 TPI train cuts it exactly. The pitch shows as
              // 2.116 and not 2.117 because decimals are cut off, not rounded.
              w.entries.metricThread = true;
              w.entries.required = "2.1166666666666667";
            },
            3,
            {{0, "Driven gears  36  80  Driver gears  32  60   Pitch 2.116    error %  0"}}},
        Run{"LongTeethCutTheLineAt80",
            [](FakeWindow& w) {
              // With five-digit teeth the line reaches 80 characters at the percent sign, so the
              // error, 4 % for 11.52 against 12, is lost.
              w.SetGears({"10000", "15000", "12000", "20000", "36000"});
              w.entries.maxError = "5";
            },
            3,
            {{2,
              "Driven gears  12000  36000  Driver gears  15000  20000    TPI   11.52    "
              "error %"}}},
        // An exact train whose error is floating-point noise shows 0.000, not 1.398.
        Run{"NoiseErrorShowsAsZero",
            [](FakeWindow& w) {
              // 1.5 · 25 · 110 / (55 · 75) is exactly 1 on paper. An error of true zero prints as
              // a bare 0, so the decimals in 0.000 show that the computed one is not quite zero.
              w.entries.metricLeadscrew = true;
              w.entries.leadscrew = "1.5";
              w.entries.metricThread = true;
              w.entries.required = "1";
              w.entries.maxError = "0.5";
              w.SetGears(kAssortedGears);
            },
            160,
            {{55, "Driven gears  55  75  Driver gears  25  110   Pitch 1    error %  0.000"}}}),
    [](const auto& info) { return info.param.name; });

// The parameterised runs are registered as Runs/Calculation, so this plain TEST can share the name
// without mixing fixtures in one suite.
TEST(Calculation, MaxError1000ListsEveryArrangementTheMemoriesAllow) {
  FakeWindow window;
  window.entries.maxError = "1000";
  RunCalculation(window, '.');
  // 2592 trains and the two closing lines, which therefore sit at indexes 2592 and 2593.
  ASSERT_EQ(window.lines.size(), 2594u);
  const auto simpleLines =
      std::count_if(window.lines.begin(), window.lines.end(),
                    [](const std::string& line) { return line.ends_with("(Simple)"); });
  EXPECT_EQ(simpleLines, 8);
  EXPECT_EQ(window.lines[2592], " ");
  EXPECT_EQ(window.lines[2593], " TRY AGAIN WITH A SMALLER ALLOWABLE ERROR");
}

TEST(TrainSignature, SumsTheSquaresOfTeethPlusOne) {
  // 21² + 101² + 46² + 61² = 441 + 10201 + 2116 + 3721 = 16479, and 26² + 81² + 31² + 91² comes to
  // the same. A sum ignores order, so swapped gears share a signature too.
  EXPECT_EQ(TrainSignature(20, 100, 45, 60), 16479);
  EXPECT_EQ(TrainSignature(25, 80, 30, 90), 16479);
  EXPECT_EQ(TrainSignature(80, 36, 32, 60), TrainSignature(36, 80, 32, 60));
}

// A compound train is refused while a train of the same signature is among the last four
// compound lines, and can be listed again once four more have come.
struct SignatureCase {
  std::string name;
  std::function<void(FakeWindow&)> setUp;
  std::vector<std::string> listed;   // beginnings of lines that appear, in this order
  std::vector<std::string> refused;  // beginnings of lines that never appear
  friend void PrintTo(const SignatureCase& c, std::ostream* out) { *out << c.name; }
};

class SignatureMemory : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureMemory, RefusesARepeatAmongTheLastFour) {
  FakeWindow window;
  GetParam().setUp(window);
  RunCalculation(window, '.');
  // The returned predicate refers to start without copying it, so the string must outlive the
  // search that uses it.
  const auto startsWith = [](const std::string& start) {
    return [&start](const std::string& line) { return line.starts_with(start); };
  };
  auto from = window.lines.begin();
  for (const std::string& start : GetParam().listed) {
    from = std::find_if(from, window.lines.end(), startsWith(start));
    ASSERT_NE(from, window.lines.end()) << "not listed in order: " << start;
    // Stepping past the match keeps one line from answering for two entries and makes the search
    // follow the listed order.
    ++from;
  }
  for (const std::string& start : GetParam().refused) {
    EXPECT_EQ(std::count_if(window.lines.begin(), window.lines.end(), startsWith(start)), 0)
        << start;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SignatureMemory,
    ::testing::Values(
        // Other gears that cut the same thread, and share the signature 16479.
        SignatureCase{"OtherGearsOfEqualSignature",
                      [](FakeWindow& w) {
                        // Both trains have the ratio 2000 / 2700 and so the same error; the second
                        // is refused for its signature alone, not for its accuracy.
                        w.SetGears({"20", "100", "45", "60", "25", "80", "30", "90"});
                        w.entries.required = "5.926";
                        w.entries.maxError = "0.1";
                      },
                      {"Driven gears  20  100  Driver gears  45  60    TPI   5.925    error %  "
                       "0.001"},
                      {"Driven gears  25  80  Driver gears  30  90"}},
        SignatureCase{"SwapsWhileAmongTheLastFour",
                      [](FakeWindow&) {},
                      {"Driven gears  36  80  Driver gears  32  60",
                       "Driven gears  48  80  Driver gears  32  80"},
                      {"Driven gears  80  36  Driver gears  32  60",
                       "Driven gears  36  80  Driver gears  60  32",
                       "Driven gears  80  48  Driver gears  32  80"}},
        // Five compound lines come between the train and its swap.
        SignatureCase{"SwapAfterFourMoreLines",
                      [](FakeWindow& w) {
                        // Both drivers are 32, so swapping the driven gears is the one change
                        // between the two lines. Both have the signature 37² + 61² + 33² + 33² =
                        // 7268.
                        w.entries.metricThread = true;
                        w.entries.required = "1.5";
                        w.entries.maxError = "2";
                      },
                      {"Driven gears  36  60  Driver gears  32  32",
                       "Driven gears  60  36  Driver gears  32  32"},
                      {}}),
    [](const auto& info) { return info.param.name; });

TEST(Calculation, CommaSeparatorReachesTheLines) {
  FakeWindow window;
  window.entries.maxError = "3";
  RunCalculation(window, ',');
  EXPECT_EQ(window.lines[0],
            "Driven gears  32  80  Driver gears  36  48    TPI   11,85    error %  1,234");
}

// linesKept is the number of lines already on the window when the fault ends the search.
struct SearchFault {
  std::string name;
  std::function<void(FakeWindow&)> setUp;
  std::string message;
  std::size_t linesKept;
  friend void PrintTo(const SearchFault& fault, std::ostream* out) { *out << fault.name; }
};

class FaultingSearch : public ::testing::TestWithParam<SearchFault> {};

TEST_P(FaultingSearch, EndsWithTheMessageAndKeepsEarlierLines) {
  FakeWindow window;
  GetParam().setUp(window);
  EXPECT_TRUE(
      ThrowsWithMessage<EMathError>([&] { RunCalculation(window, '.'); }, GetParam().message));
  EXPECT_EQ(window.lines.size(), GetParam().linesKept);

  // Nothing of the failed calculation affects the next one.
  FakeWindow fresh;
  // The default entries list three lines, so remembered signatures or a floating-point state left
  // behind by the fault would show as another count or a new fault.
  RunCalculation(fresh, '.');
  EXPECT_EQ(fresh.lines.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultingSearch,
    ::testing::Values(SearchFault{"InchThreadZero", [](FakeWindow& w) { w.entries.required = "0"; },
                                  "Floating point division by zero", 0},
                      SearchFault{"ZeroOverZero",
                                  [](FakeWindow& w) {
                                    w.entries.required = "0";
                                    w.entries.leadscrew = "0";
                                  },
                                  "Invalid floating point operation", 0},
                      // Every error is exactly 100; the first train listed has a pitch of 25.4 / 0.
                      SearchFault{"MetricThreadOfAZeroLeadscrew",
                                  [](FakeWindow& w) {
                                    // The allowable error has to exceed 100 for a train to be
                                    // accepted, as the division fails only when its pitch is
                                    // worked out.
                                    w.entries.metricThread = true;
                                    w.entries.leadscrew = "0";
                                    w.entries.maxError = "101";
                                  },
                                  "Floating point division by zero", 0},
                      SearchFault{"OverflowAfterSomeLines",
                                  [](FakeWindow& w) {
                                    // The other rows fail before their first line. Here 15 trains
                                    // are listed before the huge values overflow, and those lines
                                    // must stay.
                                    w.SetGears({"2", "3", "4", "5", "2147483647"});
                                    w.entries.leadscrew = "1e291";
                                    w.entries.required = "1e291";
                                    w.entries.maxError = "1000";
                                  },
                                  "Floating point overflow", 15}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova
