/*
 * Carries what a machine file says beyond the panel's entries from loading to saving. Take stores
 * it; Completed lays it over the Machine built from the panel and decides whether the gears are
 * listed or their gearset file named. That choice rests on reading the gearset file again through
 * GearsetTextsIn.
 */
#include "ui/lathe/machine_document.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/exception.h"

namespace kestrova::lathe {
namespace {

// Whether the gearset file at `path` can be read and holds these texts, so that a machine
// file naming it gives them back.
bool GearsetHolds(const std::filesystem::path& path,
                  const std::array<std::string, kGearCount>& gears) {
  GearsetTexts texts;
  try {
    texts = GearsetTextsIn(path.string());
  } catch (const Exception&) {
    return false;
  }
  return std::equal(texts.begin(), texts.end(), gears.begin(), gears.end());
}

}  // namespace

void MachineDocument::Take(const LatheSetUp& setUp, const chart::ToleranceSettings& tolerance) {
  tolerance_ = tolerance;
  toleranceTexts_ = setUp.tolerance;
  dial_ = setUp.dial;
  pairs_ = setUp.pairs;
  // Cleared first, so that a machine file naming no gearset doesn't keep the path of the one
  // before.
  gearsetPath_.reset();
  if (setUp.gearsetPath) gearsetPath_ = AbsolutePath(*setUp.gearsetPath);
}

Machine MachineDocument::Completed(Machine machine,
                                   const std::array<std::string, kGearCount>& gears) const {
  machine.tolerance = toleranceTexts_;
  machine.dial = dial_;
  machine.lathe.pairs = pairs_;
  // The comparison is by text: with "20" in the file, an entry of "020" gets the gears listed.
  if (gearsetPath_ && GearsetHolds(*gearsetPath_, gears)) {
    machine.lathe.gears.reset();
    machine.lathe.gearsetPath = gearsetPath_->string();
  }
  return machine;
}

GearsetTexts GearsetTextsIn(const std::string& path) {
  GearsetTexts texts;
  LoadGearset(
      [&texts](int slot, std::string text) {
        // Slots count from 1: slot 1 goes to index 0.
        texts[static_cast<std::size_t>(slot - 1)] = std::move(text);
      },
      path);
  return texts;
}

std::filesystem::path AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::filesystem::path(path) : absolute.lexically_normal();
}

}  // namespace kestrova::lathe
