#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/geometry.h"

namespace kestrova::lathe {

// The machine panel's geometry fields in the order they are read.
inline constexpr int kSizeField = 0;  // the module, or the diametral pitch with its choice
inline constexpr int kStudToLeadscrewField = 1;
inline constexpr int kReachMinField = 2;
inline constexpr int kReachMaxField = 3;
inline constexpr int kStudKeepOutField = 4;
inline constexpr int kLeadscrewKeepOutField = 5;
inline constexpr int kLargestGearField = 6;
inline constexpr int kSmallestGearField = 7;  // the one field that may stay empty: no limit
inline constexpr int kGeometryFieldCount = 8;

struct GeometryEntries {
  bool diametralPitch = false;
  std::array<std::string, kGeometryFieldCount> texts;

  friend bool operator==(const GeometryEntries&, const GeometryEntries&) = default;
};

// The geometry, none when every field is empty, or the first field it cannot be read from
// with the message. Given in part, the first empty field is the bad one.
struct GeometryReading {
  std::optional<Geometry> geometry;
  std::optional<double> diametralPitch;  // as typed, for the machine file
  int badField = -1;
  std::string message;
};

// Reads the fields by the rules of kestrova-chart's geometry options.
GeometryReading ReadGeometryEntries(const GeometryEntries& entries);

// The fields that read back as the geometry; the pitch, when given, in place of the module.
GeometryEntries GeometryEntriesOf(const std::optional<Geometry>& geometry,
                                  const std::optional<double>& diametralPitch);

}  // namespace kestrova::lathe
