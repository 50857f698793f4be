#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "calc/geometry.h"

namespace kestrova {

// One of the geometry's numbers, as the machine file, the command line and kestrova-lathe's
// fields name and bound it. A length is above 0; a count of teeth runs from `leastTeeth` to
// kMaxLargestGear.
struct GeometryField {
  std::string_view key;     // in the machine file's [geometry]; the reach's two share one
  std::string_view option;  // the command-line option; likewise
  std::string_view label;   // the window's field, as its messages name it
  std::string_view unit;
  double Geometry::*length = nullptr;  // the member a length sets
  int Geometry::*teeth = nullptr;      // or the member a count of teeth sets
  int leastTeeth = 0;
  bool required = true;  // else it may be left out, 0 for no limit
};

// Every field once, in the order the window shows them and messages list them.
inline constexpr std::size_t kGeometryModule = 0;
inline constexpr std::size_t kGeometryStudToLeadscrew = 1;
inline constexpr std::size_t kGeometryReachMin = 2;
inline constexpr std::size_t kGeometryReachMax = 3;
inline constexpr std::size_t kGeometryStudKeepOut = 4;
inline constexpr std::size_t kGeometryLeadscrewKeepOut = 5;
inline constexpr std::size_t kGeometryLargestGear = 6;
inline constexpr std::size_t kGeometrySmallestGear = 7;
inline constexpr std::array<GeometryField, 8> kGeometryFields{{
    {"module", "--module", "Module", "mm", &Geometry::module},
    {"stud_to_leadscrew", "--stud-to-leadscrew", "Stud to leadscrew", "mm",
     &Geometry::studToLeadscrew},
    {"reach", "--reach", "Least reach", "mm", &Geometry::reachMin},
    {"reach", "--reach", "Greatest reach", "mm", &Geometry::reachMax},
    {"stud_keep_out", "--stud-keep-out", "Stud keep-out", "mm", &Geometry::studKeepOut},
    {"leadscrew_keep_out", "--leadscrew-keep-out", "Leadscrew keep-out", "mm",
     &Geometry::leadscrewKeepOut},
    {"largest_gear", "--largest-gear", "Largest gear", "teeth", nullptr, &Geometry::largestGear, 1},
    {"smallest_gear", "--smallest-gear", "Smallest gear", "teeth", nullptr, &Geometry::smallestGear,
     0, false},
}};

// What may be given in place of the module: module = 25.4 / DP.
inline constexpr GeometryField kDiametralPitchField{
    "diametral_pitch", "--diametral-pitch", "Diametral pitch", "teeth per inch of pitch diameter"};

// Reads `text` into the field's member of `geometry`, or returns the message naming the
// entry `name` ("--module takes a number of mm above 0, not '1,5'"); "" when read.
std::string ReadGeometryField(const GeometryField& field, std::string_view name,
                              const std::string& text, Geometry& geometry);

// The required fields that `given` says are missing, by `name`, ", " between them; a name
// two fields share (the reach's) comes once.
std::string MissingGeometryFields(const std::function<bool(std::size_t)>& given,
                                  const std::function<std::string(std::size_t)>& name);

// The machine file's geometry keys, ", " between them, diametral_pitch after module.
std::string GeometryKeyList();

}  // namespace kestrova
