#include "calc/lathe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/calc_inputs.h"
#include "platform/exception.h"
#include "tests/support/fake_window.h"
#include "tests/support/throws_with_message.h"

namespace kestrova {
namespace {

using testing::FakeWindow;
using testing::ThrowsWithMessage;

// The lathe alone is read without the required thread: a thread the window would refuse
// stops the calculation but not the lathe, whose next failure is its own.
TEST(ReadLathe, LeavesTheThreadUnread) {
  FakeWindow window;
  window.entries.required = "xyz";
  window.entries.leadscrew = "3";
  window.entries.metricLeadscrew = true;
  window.entries.kludge = "2";
  const Lathe lathe = ReadLathe(window.entries, '.');
  EXPECT_EQ(lathe.leadscrew, 3);
  EXPECT_EQ(lathe.leadTpi, 25.4 / 3 * 2);
  EXPECT_EQ(lathe.kludgeFactor, 2);
  EXPECT_TRUE(ThrowsWithMessage<Exception>([&] { ReadCalcInputs(window, '.'); },
                                           "'xyz' is not a valid floating point value"));

  window.entries.required = "0";
  window.entries.metricThread = true;
  window.entries.maxError = "q";
  EXPECT_TRUE(ThrowsWithMessage<Exception>([&] { ReadCalcInputs(window, '.'); },
                                           "Floating point division by zero"));
  EXPECT_TRUE(ThrowsWithMessage<Exception>([&] { ReadLathe(window.entries, '.'); },
                                           "'q' is not a valid floating point value"));
}

}  // namespace
}  // namespace kestrova
