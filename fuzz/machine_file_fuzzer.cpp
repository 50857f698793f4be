// A machine file made of any bytes: it is read, or refused with a message naming the file;
// nothing else may happen. What it reads keeps the promises the reader makes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "gearset/machine_file.h"

namespace kestrova::fuzz {
namespace {

const std::string kPath = "lathes/lathe.toml";

void CheckRead(const Machine& machine) {
  if (machine.lathe.gears) Require(machine.lathe.gears->size() <= 24, "at most 24 gears");
  if (machine.lathe.gearsetPath) {
    Require(!machine.lathe.gearsetPath->empty(), "a gearset is named");
  }
  if (machine.dial) {
    Require(!machine.dial->teeth.empty(), "a dial has a gear");
    Require(!UnevenDialGear(*machine.dial), "a dial's lines divide each gear's teeth");
  }
  if (!machine.geometry) return;
  const Geometry& g = *machine.geometry;
  for (const double length :
       {g.module, g.studToLeadscrew, g.reachMin, g.reachMax, g.studKeepOut, g.leadscrewKeepOut}) {
    Require(std::isfinite(length) && length > 0, "every length is a number above 0");
  }
  Require(g.reachMin <= g.reachMax, "the reach is in order");
  Require(g.largestGear > 0, "the largest gear has teeth");
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    kestrova::fuzz::CheckRead(kestrova::ParseMachineFile(text, kestrova::fuzz::kPath));
  } catch (const kestrova::MachineFileError& error) {
    kestrova::fuzz::Require(error.Message().starts_with(kestrova::fuzz::kPath + ":"),
                            "a refusal names the file");
  }
  return 0;
}
