#include "cli/stream_window.h"

#include <stdexcept>

namespace kestrova {

StreamWindow::StreamWindow(Entries entries, std::ostream& out)
    : entries_(std::move(entries)), out_(out) {}

std::string StreamWindow::EntryText(std::string_view name) const {
  if (name == kLeadscrewEntry) return entries_.leadscrew;
  if (name == kRequiredEntry) return entries_.required;
  if (name == kMaxErrorEntry) return entries_.maxError;
  if (name == kKludgeEntry) return entries_.kludge;
  for (int slot = 1; slot <= kGearCount; ++slot) {
    if (name == GearEntryName(slot)) return entries_.gears[slot - 1];
  }
  throw std::invalid_argument("no entry named " + std::string(name));
}

bool StreamWindow::SwitchOn(std::string_view name) const {
  if (name == kMetricLeadscrewSwitch) return entries_.metricLeadscrew;
  if (name == kMetricThreadSwitch) return entries_.metricThread;
  throw std::invalid_argument("no switch named " + std::string(name));
}

void StreamWindow::Append(std::string_view line) {
  out_ << line << '\n';
}

}  // namespace kestrova
