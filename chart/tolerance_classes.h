#pragma once

#include <optional>
#include <string>

#include "chart/train_tolerance.h"
#include "gearset/machine_file.h"

namespace kestrova::chart {

// The classes asked for, per standard, and the lead's share of the tolerance, in place of the
// machine file's.
struct ClassOptions {
  std::optional<chart::ToleranceClass> metric;
  std::optional<chart::ToleranceClass> unified;
  std::optional<double> leadSharePercent;
};

// `settings` with each standard's class, and the lead share, from the option, else from the
// machine file's [tolerance] table (`machinePath` names the file), else the default 6g or 2A
// and kDefaultLeadSharePercent. Throws
// MachineFileError "FILE:LINE: [tolerance] KEY: ..." for a class the file gives that the
// key's standard does not have.
chart::ToleranceSettings WithClasses(chart::ToleranceSettings settings, const ClassOptions& options,
                                     const MachineTolerance& file, const std::string& machinePath);

}  // namespace kestrova::chart
