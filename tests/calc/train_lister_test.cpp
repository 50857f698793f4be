/*
 * Lists a very long search into a fake window, then reads the teeth back out of each train's line
 * and works out its thread and error afresh. A text kept for one thread and shown for another
 * therefore appears as a mismatch. The inch and metric cases go through the same steps with
 * different units and decimal separators.
 */
#include "calc/train_lister.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"
#include "calc/search_steps.h"
#include "calc/train_arithmetic.h"
#include "tests/support/fake_window.h"

namespace kestrova {
namespace {

struct ListingCase {
  std::string name;
  bool metricThread;
  std::string required;
  char separator;
};

class ListedTexts : public ::testing::TestWithParam<ListingCase> {};

// The texts of a line are kept by the thread its train cuts, and thousands of threads share
// a few hundred places: every line must still show its own train's thread and error.
TEST_P(ListedTexts, EveryLineShowsItsOwnTrainsThreadAndError) {
  const ListingCase& c = GetParam();
  testing::FakeWindow window;
  window.SetGears({"20", "24", "25", "28", "30", "32", "35", "36", "40", "44", "45", "48",
                   "50", "52", "55", "56", "60", "63", "65", "70", "72", "75", "80", "127"});
  window.entries.required = c.required;
  // So wide a limit lets in trains far from the required thread, which is what makes the listing
  // long enough to reuse the kept places.
  window.entries.maxError = "1000";
  window.entries.metricThread = c.metricThread;
  const CalcInputs inputs = ReadCalcInputs(window, c.separator);
  TrainLister lister(inputs, window, c.separator);
  SearchNearbySteps(inputs, lister);
  ASSERT_GT(window.lines.size(), 100'000u);

  std::size_t checked = 0;
  for (const std::string& line : window.lines) {
    int a = 0, b = 0, cc = 0, d = 0;
    double tpi = 0;
    // The two formats cannot be confused: a simple line has no s after gear, so this one stops
    // before reading a number.
    if (std::sscanf(line.c_str(), "Driven gears %d %d Driver gears %d %d", &a, &b, &cc, &d) == 4) {
      tpi = CompoundTpi(inputs.lathe.leadTpi, a, b, cc, d);
    } else if (std::sscanf(line.c_str(), "Driven gear %d Driver gear %d", &a, &d) == 2) {
      tpi = SimpleTpi(inputs.lathe.leadTpi, a, d);
    } else {
      continue;
    }
    // Threads are computed in TPI throughout; a metric line shows the pitch, 25.4 divided by the
    // TPI.
    const long double value = c.metricThread ? Divide(kMillimetresPerInch, tpi) : tpi;
    const std::string texts = std::string(inputs.unitLabel) + ValueText5(value, c.separator) +
                              "    error %  " +
                              ValueText5(ThreadErrorPercent(inputs.thread.tpi, tpi), c.separator);
    ASSERT_NE(line.find(texts), std::string::npos) << line << "\nwants " << texts;
    ++checked;
  }
  // Lines that match neither format are skipped above, so without this count a changed wording
  // would let the test pass unchecked.
  EXPECT_GT(checked, 100'000u);
}

INSTANTIATE_TEST_SUITE_P(WideError, ListedTexts,
                         ::testing::Values(ListingCase{"Inch", false, "12", '.'},
                                           ListingCase{"MetricWithComma", true, "1,5", ','}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova
