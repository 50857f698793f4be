// A machine file made of any bytes: it is read, or refused with a message naming the file;
// nothing else may happen. What it reads keeps the promises the reader makes, and the
// writer writes it back, anew or over the same text, changed or not, so that it reads back
// as the same machine.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "calc/three_pair_search.h"
#include "fuzz/require.h"
#include "gearset/machine_file.h"
#include "gearset/machine_file_writer.h"

namespace kestrova::fuzz {
namespace {

const std::string kPath = "lathes/lathe.toml";

void CheckRead(const Machine& machine) {
  if (machine.lathe.gears) Require(machine.lathe.gears->size() <= 24, "at most 24 gears");
  if (machine.lathe.gearsetPath) {
    Require(!machine.lathe.gearsetPath->empty(), "a gearset is named");
  }
  if (machine.lathe.pairs) {
    Require(*machine.lathe.pairs >= kLeastPairs && *machine.lathe.pairs <= kMostPairs,
            "a train has one to three pairs");
  }
  if (machine.dial) {
    Require(!machine.dial->teeth.empty(), "a dial has a gear");
    Require(!UnevenDialGear(*machine.dial), "a dial's lines divide each gear's teeth");
  }
  if (machine.tolerance.leadSharePercent) {
    Require(IsLeadSharePercent(*machine.tolerance.leadSharePercent),
            "the lead share is above 0 and at most 100");
  }
  if (!machine.geometry) return;
  const Geometry& g = *machine.geometry;
  for (const double length :
       {g.module, g.studToLeadscrew, g.reachMin, g.reachMax, g.studKeepOut, g.leadscrewKeepOut}) {
    Require(std::isfinite(length) && length > 0, "every length is a number above 0");
  }
  Require(g.reachMin <= g.reachMax, "the reach is in order");
  Require(g.largestGear > 0, "the largest gear has teeth");
  Require(g.smallestGear >= 0 && g.smallestGear <= g.largestGear, "the smallest gear fits below");
}

// The same machine, whatever line a class stands on and however the gearset's path is
// spelled.
Machine Comparable(Machine machine) {
  for (auto* tolerance : {&machine.tolerance.metric, &machine.tolerance.unified}) {
    if (*tolerance) (*tolerance)->line = 0;
  }
  if (machine.lathe.gearsetPath) {
    machine.lathe.gearsetPath =
        std::filesystem::absolute(*machine.lathe.gearsetPath).lexically_normal().string();
  }
  return machine;
}

void RequireReadsBack(const std::string& text, const Machine& machine) {
  Machine read;
  try {
    read = ParseMachineFile(text, kPath);
  } catch (const MachineFileError&) {
    Require(false, "what the writer writes is read");
  }
  Require(Comparable(read) == Comparable(machine), "what the writer writes reads back the same");
}

// A machine the window might save over the file: other texts, gears, geometry and classes,
// chosen by one byte.
Machine Changed(Machine machine, std::uint8_t how) {
  if ((how & 1U) != 0) machine.lathe.leadscrew = "7,5 \"é\"";
  if ((how & 2U) != 0) {
    machine.lathe.gears = std::vector<std::string>{"20", "127"};
    machine.lathe.gearsetPath.reset();
  }
  if ((how & 4U) != 0) {
    machine.geometry = Geometry{.module = 1.25,
                                .studToLeadscrew = 96,
                                .reachMin = 40,
                                .reachMax = 120.5,
                                .studKeepOut = 10,
                                .leadscrewKeepOut = 11,
                                .largestGear = 120};
    machine.diametralPitch.reset();
  }
  if ((how & 8U) != 0) {
    machine.geometry.reset();
    machine.diametralPitch.reset();
  }
  if ((how & 16U) != 0) machine.tolerance.metric = MachineText{"4h", 0};
  if ((how & 32U) != 0) machine.tolerance = {};
  if ((how & 64U) != 0) {
    machine.lathe.metricLeadscrew.reset();
    machine.lathe.kludge.reset();
  }
  return machine;
}

void CheckWritesBack(std::string_view text, const Machine& machine, std::uint8_t how) {
  try {
    RequireReadsBack(MachineFileText(machine, kPath), machine);
    RequireReadsBack(MachineFileText(machine, kPath, text), machine);
    const Machine changed = Changed(machine, how);
    RequireReadsBack(MachineFileText(changed, kPath, text), changed);
  } catch (const MachineFileError&) {
    Require(false, "every machine read is one the writer keeps");
  }
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const kestrova::Machine machine = kestrova::ParseMachineFile(text, kestrova::fuzz::kPath);
    kestrova::fuzz::CheckRead(machine);
    kestrova::fuzz::CheckWritesBack(text, machine, size == 0 ? 0 : data[size / 2]);
  } catch (const kestrova::MachineFileError& error) {
    kestrova::fuzz::Require(error.Message().starts_with(kestrova::fuzz::kPath + ":"),
                            "a refusal names the file");
  }
  return 0;
}
