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

}  // namespace kestrova
