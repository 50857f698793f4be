#pragma once

#include <optional>
#include <utility>

#include "calc/geometry.h"

namespace kestrova {

class OptionReader;

// The lathe's geometry as the command line gives it; each value absent when not given.
struct GeometryOptions {
  std::optional<double> module;
  std::optional<double> diametralPitch;
  std::optional<double> studToLeadscrew;
  std::optional<std::pair<double, double>> reach;
  std::optional<double> studKeepOut;
  std::optional<double> leadscrewKeepOut;
  std::optional<int> largestGear;
  std::optional<int> smallestGear;  // not needed for a whole geometry: 0 when not given
};

// Takes the reader's current option when it is one of the geometry's: --module,
// --diametral-pitch, --stud-to-leadscrew, --reach, --stud-keep-out, --leadscrew-keep-out,
// --largest-gear, --smallest-gear. False for any other option. Throws UsageError for a malformed
// value.
bool ReadGeometryOption(OptionReader& options, GeometryOptions& geometry);

// The machine file's geometry, if any, with each value the options give in its place.
// Without a file's geometry the options must give all of it (but --smallest-gear) or none;
// given in part, it throws an Exception naming what is missing, as for a smallest gear
// above the largest.
std::optional<Geometry> ApplyGeometryOptions(std::optional<Geometry> fromFile,
                                             const GeometryOptions& options);

}  // namespace kestrova
