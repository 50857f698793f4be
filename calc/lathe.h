#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "calc/calc_window.h"
#include "calc/entry_texts.h"

namespace kestrova {

// Teeth of the gears on hand; slot n (1 to 24, entry box gn) is at [n - 1]. After
// normalisation every count below 2 is kEmptySlot.
using GearTeeth = std::array<std::int32_t, kGearCount>;

// The count of an empty slot after normalisation, which no train uses.
inline constexpr std::int32_t kEmptySlot = 1;

// The lathe in the numbers the calculation uses.
struct Lathe {
  double leadscrew = 0;  // as entered: TPI, or the pitch in mm for a metric leadscrew
  bool metricLeadscrew = false;
  double kludgeFactor = 0;  // as entered; already applied to leadTpi
  double leadTpi = 0;       // after the metric conversion, times the kludge factor
  GearTeeth teeth{};        // normalised: below 2 is an empty slot
  double maxErrorPercent = 0;
};

// The thread wanted, in TPI after the metric conversion.
struct RequiredThread {
  double tpi = 0;
  bool metric = false;  // entered as a pitch in mm
};

// Converts the entries in the window's order: the leadscrew and its metric conversion;
// then, after `leadscrewRead` has run, the gears, the required thread (only when `thread`
// is given, which receives it), the kludge factor, the thread's metric conversion and the
// maximum error. Throws EConvertError or an EMathError with the window's message at the
// first failing step; nothing after it happens.
Lathe ReadLathe(const EntrySource& entries, char decimalSeparator, RequiredThread* thread = nullptr,
                const std::function<void()>& leadscrewRead = {});

// The lathe of the texts, the required thread and its switch unread.
inline Lathe ReadLathe(const EntryTexts& entries, char decimalSeparator) {
  return ReadLathe(EntryTextsSource(entries), decimalSeparator);
}

// The entry that makes a chart impossible, if any: a leadscrew or kludge factor that reads
// as 0, or as a number so small it is 0 as a double, cuts no thread at all, and a metric
// leadscrew or a metric row would divide by it. A text that is no number is left to
// ReadLathe, which reports it as the window does.
std::optional<Entry> ZeroLatheEntry(const EntryTexts& entries, char decimalSeparator);

// The lead in TPI a chart or a check shows figures for, either sign: within it, with gear
// ratios of up to 1E18 either way and thread pitches from 1E-15 mm, every cut pitch, TPI
// and lead error stays within a double.
inline constexpr double kLeastFigureLead = 1e-250;
inline constexpr double kMostFigureLead = 1e250;

// The entry that takes the lead beyond that range, if any: the leadscrew, when its own TPI
// is beyond it, else the kludge factor.
std::optional<Entry> EntryBeyondFigures(const Lathe& lathe);

}  // namespace kestrova
