#pragma once

#include <optional>

#include "calc/calc_inputs.h"
#include "calc/entry_texts.h"

namespace kestrova::chart {

// The lathe in the numbers the window's calculation uses.
struct Lathe {
  double leadscrew = 0;  // as entered: TPI, or the pitch in mm for a metric leadscrew
  bool metricLeadscrew = false;
  double kludgeFactor = 0;
  double leadTpi = 0;  // after the metric conversion, times the kludge factor
  GearTeeth teeth{};   // normalised: below 2 is an empty slot
  double maxErrorPercent = 0;
};

// Converts the lathe's entries in the window's order (leadscrew, metric conversion, gears,
// kludge factor, maximum error), so that the first bad entry reported is the one the
// window reports; the required thread and its switch are not read. Throws EConvertError or
// an EMathError with the window's message.
Lathe ReadLathe(const EntryTexts& entries, char decimalSeparator);

// The entry that makes a chart impossible, if any: a leadscrew or kludge factor that reads
// as 0, or as a number so small it is 0 as a double, cuts no thread at all, and a metric
// leadscrew or a metric row would divide by it. A text that is no number is left to
// ReadLathe, which reports it as the window does.
std::optional<Entry> ZeroLatheEntry(const EntryTexts& entries, char decimalSeparator);

}  // namespace kestrova::chart
