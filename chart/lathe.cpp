/*
 * Turns the texts and switches of the entries into a Lathe, its lead in threads per inch with the
 * kludge factor applied, and finds a leadscrew or kludge entry that is zero.
 */
#include "chart/lathe.h"

#include "calc/errors.h"
#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova::chart {

namespace {

double ReadDecimal(const EntryTexts& entries, Entry entry, char decimalSeparator) {
  return StoreDouble(TextToDecimal(entries.Text(entry), decimalSeparator));
}

}  // namespace

Lathe ReadLathe(const EntryTexts& entries, char decimalSeparator) {
  Lathe lathe;
  lathe.leadscrew = ReadDecimal(entries, Entry::kLeadscrew, decimalSeparator);
  lathe.metricLeadscrew = entries.On(Switch::kMetricLeadscrew);
  lathe.leadTpi = lathe.leadscrew;
  if (lathe.metricLeadscrew) {
    // A metric leadscrew is entered as its pitch: 3 mm gives 25.4 / 3, about 8.47 threads per
    // inch.
    lathe.leadTpi = StoreDouble(Divide(kMillimetresPerInch, lathe.leadTpi));
  }
  for (int slot = 1; slot <= kGearCount; ++slot) {
    lathe.teeth[static_cast<std::size_t>(slot - 1)] = TextToInteger(entries.Gear(slot));
  }
  lathe.kludgeFactor = ReadDecimal(entries, Entry::kKludge, decimalSeparator);
  lathe.leadTpi = StoreDouble(static_cast<long double>(lathe.leadTpi) * lathe.kludgeFactor);
  lathe.maxErrorPercent = ReadDecimal(entries, Entry::kMaxError, decimalSeparator);
  for (std::int32_t& count : lathe.teeth) {
    // Counts below 2, zero and negative ones included, are all stored as 1.
    if (count < 2) count = 1;
  }
  return lathe;
}

// The leadscrew is named first if both are zero. A text that does not convert ends the search with
// no entry.
std::optional<Entry> ZeroLatheEntry(const EntryTexts& entries, char decimalSeparator) {
  for (const Entry entry : {Entry::kLeadscrew, Entry::kKludge}) {
    try {
      if (ReadDecimal(entries, entry, decimalSeparator) == 0) return entry;
    } catch (const EConvertError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace kestrova::chart
