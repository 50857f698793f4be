#include "chart/lathe.h"

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova::chart {

namespace {

double ReadDecimal(const std::string& text, char decimalSeparator) {
  return StoreDouble(TextToDecimal(text, decimalSeparator));
}

}  // namespace

Lathe ReadLathe(const LatheEntries& entries, char decimalSeparator) {
  Lathe lathe;
  lathe.leadscrew = ReadDecimal(entries.leadscrew, decimalSeparator);
  lathe.metricLeadscrew = entries.metricLeadscrew;
  lathe.leadTpi = lathe.leadscrew;
  if (entries.metricLeadscrew) {
    lathe.leadTpi = StoreDouble(Divide(kMillimetresPerInch, lathe.leadTpi));
  }
  for (int slot = 0; slot < kGearCount; ++slot) {
    lathe.teeth[static_cast<std::size_t>(slot)] =
        TextToInteger(entries.gears[static_cast<std::size_t>(slot)]);
  }
  lathe.kludgeFactor = ReadDecimal(entries.kludge, decimalSeparator);
  lathe.leadTpi = StoreDouble(static_cast<long double>(lathe.leadTpi) * lathe.kludgeFactor);
  lathe.maxErrorPercent = ReadDecimal(entries.maxError, decimalSeparator);
  for (std::int32_t& count : lathe.teeth) {
    if (count < 2) count = 1;
  }
  return lathe;
}

}  // namespace kestrova::chart
