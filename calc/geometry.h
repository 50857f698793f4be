#pragma once

namespace kestrova {

// Where the change gears go on one lathe, all lengths in mm. One module for every gear; a
// diametral pitch DP is module 25.4 / DP.
struct Geometry {
  double module = 0;
  double studToLeadscrew = 0;   // the fixed centre distance |SL|
  double reachMin = 0;          // the least centre distance leadscrew to middle stud |ML|
  double reachMax = 0;          // the greatest
  double studKeepOut = 0;       // no other gear's tip comes nearer the stud's axis
  double leadscrewKeepOut = 0;  // nor the leadscrew's
  int largestGear = 0;          // the most teeth a gear may have and still go on
  int smallestGear =
      0;  // the fewest teeth a gear may have and still be bored for its shaft; 0: any

  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// Lengths come from decimals typed in mm; binary rounding must not move a boundary, so
// lengths within a nanometre of each other count as equal.
inline constexpr double kLengthTolerance = 1e-9;

inline bool LengthAtLeast(double length, double least) {
  return length >= least - kLengthTolerance;
}

// The centre distance of two meshing gears, and a gear's tip radius.
inline double PitchDistance(const Geometry& geometry, int first, int second) {
  return geometry.module * (first + second) / 2;
}

inline double TipRadius(const Geometry& geometry, int teeth) {
  return geometry.module * (teeth + 2) / 2;
}

}  // namespace kestrova
