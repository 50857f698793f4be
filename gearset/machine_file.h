#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/gearbox.h"
#include "calc/geometry.h"
#include "calc/thread_dial.h"
#include "platform/exception.h"

namespace kestrova {

// The machine file describes one lathe in TOML: a [lathe] table with the window's entries
// and a [geometry] table with where the change gears go. For example:
//
//   [lathe]
//   leadscrew = "8"            # texts exactly as typed into the window's boxes
//   metric_leadscrew = false
//   kludge = "1"
//   max_error = "1"
//   gears = [20, 24, 30, 40]   # or: gearset = "kestrova.txt", beside this file
//   pairs = 3                  # the most pairs of gears a train may have, 1 to 3; 2 if absent
//
//   [geometry]
//   module = 1.5               # or: diametral_pitch = 16
//   stud_to_leadscrew = 95
//   reach = [50, 110]
//   stud_keep_out = 12
//   leadscrew_keep_out = 14
//   largest_gear = 127
//   smallest_gear = 18         # optional; 0 or absent is no limit
//
//   [tolerance]
//   metric = "6g"              # the classes charts and checks judge threads by
//   unified = "2A"
//   lead_share = 50            # percent of Td2 a train's lead error may take for ✓
//
//   [dial]
//   teeth = 16                 # the dial gear, or interchangeable ones: [14, 15, 16]
//   lines = 8                  # marks on the dial; divides each gear's teeth
//
//   [gearbox]                  # the quick-change box between the banjo and the leadscrew
//   levers = [                 # ratios: leadscrew turns per turn of the box's input gear
//     { name = "range", positions = ["A", "B"], ratios = ["2", "1"] },
//     { name = "tumbler", positions = ["1", "2"], ratios = ["1", "9/10"] },
//   ]
//
// Every key is optional, but geometry is all or nothing (save smallest_gear). Lengths are
// in mm.
inline constexpr std::size_t kMachineFileMaxBytes = std::size_t{64} * 1024;

// The lathe's entries a machine file gives; each is absent when the file leaves it out.
struct MachineLathe {
  std::optional<std::string> leadscrew;
  std::optional<bool> metricLeadscrew;
  std::optional<std::string> kludge;
  std::optional<std::string> maxError;
  std::optional<std::vector<std::string>> gears;  // teeth as texts, g1 first, at most 24
  std::optional<std::string> gearsetPath;         // a relative name taken from the file's folder
  std::optional<int> pairs = std::nullopt;        // kLeastPairs to kMostPairs

  friend bool operator==(const MachineLathe&, const MachineLathe&) = default;
};

// A text the file gives and the line it stands on, for a message about its value that only
// a reader above this one can judge.
struct MachineText {
  std::string text;
  std::size_t line = 0;

  friend bool operator==(const MachineText&, const MachineText&) = default;
};

// The tolerance class per standard that charts and checks judge threads by, as written:
// ISO metric ("6g") and Unified ("2A"); and the share of a class's pitch-diameter tolerance,
// in percent, that a train's lead error may take.
struct MachineTolerance {
  std::optional<MachineText> metric;
  std::optional<MachineText> unified;
  std::optional<double> leadSharePercent;

  friend bool operator==(const MachineTolerance&, const MachineTolerance&) = default;
};

// A lead share in percent the machine file and the options accept: above 0, at most 100.
constexpr bool IsLeadSharePercent(double percent) {
  return percent > 0 && percent <= 100;
}

// Where a file's [lathe] keys stand, for messages about their values that only a reader
// above this one can judge. No part of the lathe the file describes: a machine written out
// and read back is the same machine, wherever its keys then stand.
struct MachinePlaces {
  std::string path;
  std::map<std::string, std::size_t, std::less<>> latheLines;  // a key's name to its line

  // "PATH:LINE: [lathe] KEY: ", or "" when the file gave no such key.
  std::string Of(std::string_view key) const;

  friend bool operator==(const MachinePlaces&, const MachinePlaces&) { return true; }
};

struct Machine {
  MachineLathe lathe;
  std::optional<Geometry> geometry;  // module already in mm where a diametral pitch was given
  // The diametral pitch as the file gave it, so that it is written back as it was.
  std::optional<double> diametralPitch;
  MachineTolerance tolerance;
  std::optional<ThreadDial> dial = std::nullopt;
  Gearbox gearbox = {};  // no levers where the file has no [gearbox]
  MachinePlaces places;

  friend bool operator==(const Machine&, const Machine&) = default;
};

// A machine file that cannot be used. The message names the file, and where the fault is
// at one place in it, the line and the key: "lathe.toml:7: [geometry] reach: ...".
class MachineFileError : public Exception {
 public:
  using Exception::Exception;
};

// Reads the machine file at `path`. Only a regular file, or a link to one, of at most
// kMachineFileMaxBytes is read; opening never waits on a FIFO or a device. Throws
// MachineFileError.
Machine ReadMachineFile(const std::string& path);

// The text of the file at `path`, read as ReadMachineFile reads it, not yet parsed.
std::string ReadMachineFileText(const std::string& path);

// The same for text already read; `path` names the file in messages and gives the folder a
// gearset name is taken from.
Machine ParseMachineFile(std::string_view text, const std::string& path);

}  // namespace kestrova
