#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calc_window.h"
#include "calc/lathe.h"

namespace kestrova {

// The fixed text between a train's gears and its value.
using UnitLabel = std::string_view;
inline constexpr UnitLabel kInchUnitLabel = "    TPI   ";
inline constexpr UnitLabel kMetricUnitLabel = "   Pitch ";

// The converted inputs of one calculation: a lathe and a thread.
struct CalcInputs {
  Lathe lathe;
  RequiredThread thread;
  UnitLabel unitLabel = kInchUnitLabel;
};

// Converts the entries in the window's order (see ReadLathe), emptying the results area
// after the leadscrew has been read. Throws EConvertError or an EMathError at the first
// failing step; nothing after it happens.
CalcInputs ReadCalcInputs(CalcWindow& window, char decimalSeparator);

}  // namespace kestrova
