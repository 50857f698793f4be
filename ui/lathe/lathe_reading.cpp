#include "ui/lathe/lathe_reading.h"

#include "calc/initial_entries.h"
#include "platform/exception.h"

namespace kestrova::lathe {

namespace {

// The entries up to `field` as given, the later ones at their start values.
EntryTexts UpTo(const EntryTexts& entries, int field) {
  EntryTexts prefix = entries;
  if (field < kLeadscrewField) {
    prefix.leadscrew = kInitialLeadscrew;
    prefix.metricLeadscrew = false;
  }
  for (int slot = 1; slot <= kGearCount; ++slot) {
    if (field < kFirstGearField + slot - 1) prefix.gears[static_cast<std::size_t>(slot - 1)] = "0";
  }
  if (field < kKludgeField) prefix.kludge = kInitialKludge;
  if (field < kMaxErrorField) prefix.maxError = kInitialMaxError;
  return prefix;
}

// ReadLathe, with a leadscrew or kludge factor of 0 refused where it is read, as the
// command line refuses it: such a lathe cuts no thread, and the chart and the advisor
// would search every train in vain.
Lathe ReadChartLathe(const EntryTexts& entries, char decimalSeparator) {
  const std::optional<Entry> zero = ZeroLatheEntry(entries, decimalSeparator);
  if (zero == Entry::kLeadscrew) throw Exception("Leadscrew must not be 0");
  Lathe lathe = ReadLathe(entries, decimalSeparator);
  if (zero == Entry::kKludge) throw Exception("Kludge factor must not be 0");
  return lathe;
}

}  // namespace

LatheReading ReadLatheEntries(const EntryTexts& entries, char decimalSeparator) {
  try {
    return {ReadChartLathe(entries, decimalSeparator), -1, ""};
  } catch (const Exception& error) {
    for (int field = kLeadscrewField; field < kFieldCount; ++field) {
      try {
        ReadChartLathe(UpTo(entries, field), decimalSeparator);
      } catch (const Exception& fault) {
        // The first failing prefix fails at that field, with that field's message.
        return {std::nullopt, field, ErrorBoxText(fault.Message())};
      }
    }
    return {std::nullopt, kMaxErrorField, ErrorBoxText(error.Message())};
  }
}

}  // namespace kestrova::lathe
