#include "chart/chart_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/calc_inputs.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

// A wanted thread gets the very double the window computes from the same entry.
TEST(WantedThread, IsTheWindowsRequiredThread) {
  for (const auto& [unit, pitch] :
       std::vector<std::pair<PitchUnit, std::string>>{{PitchUnit::kMillimetre, "1.5"},
                                                      {PitchUnit::kMillimetre, "0.81"},
                                                      {PitchUnit::kMillimetre, "0.19"},
                                                      {PitchUnit::kThreadsPerInch, "11.5"},
                                                      {PitchUnit::kThreadsPerInch, "4.5"}}) {
    kestrova::testing::FakeWindow window;
    window.entries.required = pitch;
    window.entries.metricThread = unit == PitchUnit::kMillimetre;
    EXPECT_EQ(WantedTpi(unit, EnteredPitch(pitch)), ReadCalcInputs(window, '.').thread.tpi)
        << pitch;
  }
  EXPECT_EQ(WantedTpi(PitchUnit::kMillimetre, EnteredPitch("1.5")), 16.933333333333334);
}

}  // namespace
}  // namespace kestrova::chart
