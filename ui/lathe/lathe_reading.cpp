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

}  // namespace

LatheReading ReadLatheEntries(const EntryTexts& entries, char decimalSeparator) {
  try {
    return {ReadLathe(entries, decimalSeparator), -1, ""};
  } catch (const Exception& error) {
    for (int field = kLeadscrewField; field < kFieldCount; ++field) {
      try {
        ReadLathe(UpTo(entries, field), decimalSeparator);
      } catch (const Exception&) {
        return {std::nullopt, field, ErrorBoxText(error.Message())};
      }
    }
    return {std::nullopt, kMaxErrorField, ErrorBoxText(error.Message())};
  }
}

}  // namespace kestrova::lathe
