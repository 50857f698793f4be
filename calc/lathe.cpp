#include "calc/lathe.h"

#include <cmath>

#include "calc/errors.h"
#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova {
namespace {

double ReadDecimal(const EntrySource& entries, Entry entry, char decimalSeparator) {
  return StoreDouble(TextToDecimal(entries.EntryText(entry), decimalSeparator));
}

}  // namespace

Lathe ReadLathe(const EntrySource& entries, char decimalSeparator, RequiredThread* thread,
                const std::function<void()>& leadscrewRead) {
  Lathe lathe;
  lathe.leadscrew = ReadDecimal(entries, Entry::kLeadscrew, decimalSeparator);
  lathe.metricLeadscrew = entries.SwitchOn(Switch::kMetricLeadscrew);
  lathe.leadTpi = lathe.leadscrew;
  if (lathe.metricLeadscrew) {
    lathe.leadTpi = StoreDouble(Divide(kMillimetresPerInch, lathe.leadTpi));
  }
  if (leadscrewRead) leadscrewRead();
  for (int slot = 1; slot <= kGearCount; ++slot) {
    lathe.teeth[static_cast<std::size_t>(slot - 1)] = TextToInteger(entries.GearText(slot));
  }
  if (thread != nullptr) thread->tpi = ReadDecimal(entries, Entry::kRequired, decimalSeparator);
  lathe.kludgeFactor = ReadDecimal(entries, Entry::kKludge, decimalSeparator);
  lathe.leadTpi = StoreDouble(static_cast<long double>(lathe.leadTpi) * lathe.kludgeFactor);
  if (thread != nullptr) {
    thread->metric = entries.SwitchOn(Switch::kMetricThread);
    if (thread->metric) thread->tpi = StoreDouble(Divide(kMillimetresPerInch, thread->tpi));
  }
  lathe.maxErrorPercent = ReadDecimal(entries, Entry::kMaxError, decimalSeparator);
  // A count below 2 marks an empty slot, which no train uses.
  for (std::int32_t& count : lathe.teeth) {
    if (count < 2) count = kEmptySlot;
  }
  return lathe;
}

std::optional<Entry> EntryBeyondFigures(const Lathe& lathe) {
  const auto within = [](long double tpi) {
    return std::fabs(tpi) >= kLeastFigureLead && std::fabs(tpi) <= kMostFigureLead;
  };
  const long double leadscrewTpi = lathe.metricLeadscrew && lathe.leadscrew != 0
                                       ? Divide(kMillimetresPerInch, lathe.leadscrew)
                                       : lathe.leadscrew;
  if (!within(leadscrewTpi)) return Entry::kLeadscrew;
  if (!within(lathe.leadTpi)) return Entry::kKludge;
  return std::nullopt;
}

std::optional<Entry> ZeroLatheEntry(const EntryTexts& entries, char decimalSeparator) {
  const EntryTextsSource source(entries);
  for (const Entry entry : {Entry::kLeadscrew, Entry::kKludge}) {
    try {
      if (ReadDecimal(source, entry, decimalSeparator) == 0) return entry;
    } catch (const EConvertError&) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace kestrova
