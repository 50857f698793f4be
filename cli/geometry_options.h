#pragma once

#include <array>
#include <optional>

#include "calc/geometry.h"
#include "calc/geometry_fields.h"

namespace kestrova {

class OptionReader;

// The lathe's geometry as the command line gives it: the values, and which of
// kGeometryFields were given (the module's also when given as a diametral pitch).
struct GeometryOptions {
  Geometry values;
  std::array<bool, kGeometryFields.size()> given{};
  std::optional<double> diametralPitch;
};

// Takes the reader's current option when it is one of the geometry's (kGeometryFields'
// options and --diametral-pitch). False for any other option. Throws UsageError for a malformed
// value.
bool ReadGeometryOption(OptionReader& options, GeometryOptions& geometry);

// The machine file's geometry, if any, with each value the options give in its place.
// Without a file's geometry the options must give all of it (but --smallest-gear) or none;
// given in part, it throws an Exception naming what is missing, as for a smallest gear
// above the largest.
std::optional<Geometry> ApplyGeometryOptions(std::optional<Geometry> fromFile,
                                             const GeometryOptions& options);

}  // namespace kestrova
