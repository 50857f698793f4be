#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc/geometry.h"
#include "calc/geometry_fields.h"

namespace kestrova::lathe {

// The machine panel's geometry fields, one for each of kGeometryFields in its order.
inline constexpr int kSizeField = kGeometryModule;  // or the diametral pitch with its choice
inline constexpr int kStudToLeadscrewField = kGeometryStudToLeadscrew;
inline constexpr int kReachMinField = kGeometryReachMin;
inline constexpr int kReachMaxField = kGeometryReachMax;
inline constexpr int kStudKeepOutField = kGeometryStudKeepOut;
inline constexpr int kLeadscrewKeepOutField = kGeometryLeadscrewKeepOut;
inline constexpr int kLargestGearField = kGeometryLargestGear;
inline constexpr int kSmallestGearField = kGeometrySmallestGear;  // may stay empty: no limit
inline constexpr int kGeometryFieldCount = kGeometryFields.size();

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
