#include "gearset/machine_setup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "calc/errors.h"
#include "calc/extended_arithmetic.h"
#include "calc/initial_entries.h"
#include "calc/number_text.h"
#include "gearset/gearset_file.h"

namespace kestrova {

LatheSetUp SetUpMachine(const Machine& machine) {
  const MachineLathe& lathe = machine.lathe;
  LatheSetUp setUp;
  EntryTexts& entries = setUp.entries;
  entries.leadscrew = lathe.leadscrew.value_or(std::string(kInitialLeadscrew));
  entries.maxError = lathe.maxError.value_or(std::string(kInitialMaxError));
  entries.kludge = lathe.kludge.value_or(std::string(kInitialKludge));
  entries.metricLeadscrew = lathe.metricLeadscrew.value_or(false);
  if (lathe.gearsetPath) {
    try {
      LoadGearset(
          [&entries](int slot, std::string text) {
            entries.gears[static_cast<std::size_t>(slot - 1)] = std::move(text);
          },
          *lathe.gearsetPath);
    } catch (const EInOutError& error) {
      const std::string place = machine.places.Of("gearset");
      if (place.empty()) throw;
      throw MachineFileError(place + *lathe.gearsetPath + ": " + error.InWords());
    }
    if (!lathe.gears) setUp.gearsetPath = lathe.gearsetPath;
  } else if (lathe.gears) {
    entries.gears.fill("0");
  } else {
    std::copy(kInitialGears.begin(), kInitialGears.end(), entries.gears.begin());
  }
  if (lathe.gears) std::copy(lathe.gears->begin(), lathe.gears->end(), entries.gears.begin());
  setUp.places = machine.places;
  setUp.listedGears = lathe.gears ? lathe.gears->size() : 0;
  setUp.gearsetFile = lathe.gearsetPath;
  setUp.geometry = machine.geometry;
  setUp.diametralPitch = machine.diametralPitch;
  setUp.tolerance = machine.tolerance;
  setUp.dial = machine.dial;
  setUp.gearbox = machine.gearbox;
  setUp.pairs = lathe.pairs;
  return setUp;
}

// The entries are converted until the first that fails, as ReadLathe will convert them.
void CheckMachineEntries(const LatheSetUp& setUp, char decimalSeparator) {
  const EntryTexts& entries = setUp.entries;
  const MachinePlaces& places = setUp.places;
  const auto passes = [&places](std::string_view key, const std::string& where,
                                const auto& convert) {
    try {
      convert();
      return true;
    } catch (const Exception& error) {
      const std::string place = places.Of(key);
      if (place.empty()) return false;
      throw MachineFileError(place + where + error.Message());
    }
  };
  const auto aboveZero = [decimalSeparator](const std::string& text) {
    // A leadscrew or kludge factor of 0 cuts no thread; the calculation would divide by it.
    if (StoreDouble(TextToDecimal(text, decimalSeparator)) == 0) {
      throw EConvertError("must not be 0");
    }
  };
  if (!passes("leadscrew", "", [&] { aboveZero(entries.leadscrew); })) return;
  for (std::size_t slot = 0; slot < entries.gears.size(); ++slot) {
    const bool listed = slot < setUp.listedGears;
    const std::string where = (listed || !setUp.gearsetFile ? "" : *setUp.gearsetFile + ": ") +
                              "gear " + std::to_string(slot + 1) + ": ";
    if (!passes(listed ? "gears" : "gearset", where, [&] { TextToInteger(entries.gears[slot]); })) {
      return;
    }
  }
  if (!passes("kludge", "", [&] { aboveZero(entries.kludge); })) return;
  passes("max_error", "", [&] { TextToDecimal(entries.maxError, decimalSeparator); });
}

}  // namespace kestrova
