#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "calc/entry_texts.h"
#include "calc/thread_dial.h"
#include "chart/train_tolerance.h"
#include "gearset/gearset_file.h"
#include "gearset/machine_file.h"
#include "gearset/machine_setup.h"

namespace kestrova::lathe {

// The machine file kestrova-lathe has open: its name, and what it gives that the machine
// panel has no entries for (the tolerance classes, the thread dial, the pairs, the gearset
// file it named), kept to be used and written again.
class MachineDocument {
 public:
  // Absolute; empty before any file.
  const std::string& Path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // Takes what a machine file set up beyond the panel's entries. The gearset file it named
  // is taken from the working folder now, so that a save names it relative to the file
  // saved.
  void Take(const LatheSetUp& setUp, const chart::ToleranceSettings& tolerance);
  // The gear entries come from elsewhere now: a save lists them.
  void ForgetGearset() { gearsetPath_.reset(); }

  const chart::ToleranceSettings& Tolerance() const { return tolerance_; }
  const std::optional<ThreadDial>& Dial() const { return dial_; }
  // The pairs chosen in the window; a save says them from then on.
  void SetPairs(int pairs) { pairs_ = pairs; }

  // `machine`, as the panel gives it, with what the document keeps; the gearset file named
  // in place of the gears while it still holds the gear entries' texts.
  Machine Completed(Machine machine, const std::array<std::string, kGearCount>& gears) const;

 private:
  std::string path_;
  chart::ToleranceSettings tolerance_;  // the machine file's classes, else 6g and 2A
  MachineTolerance toleranceTexts_;     // the same as the file wrote them
  std::optional<ThreadDial> dial_;
  std::optional<int> pairs_;  // as given, so that a save says it again only then
  std::optional<std::filesystem::path> gearsetPath_;  // absolute
};

// The 24 gear texts of the gearset file at `path`; throws as LoadGearset does.
GearsetTexts GearsetTextsIn(const std::string& path);

// The path from the working folder, with no "." or ".." left, so that the gearset's
// name can be made relative to a machine file's folder; as given when the working
// folder cannot be found.
std::filesystem::path AbsolutePath(const std::string& path);

}  // namespace kestrova::lathe
