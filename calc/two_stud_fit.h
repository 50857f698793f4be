#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/fit.h"
#include "calc/geometry.h"
#include "calc/shaft_setup.h"
#include "calc/three_pair_search.h"

namespace kestrova {

// A three-pair train as it goes on a banjo with two middle studs. The stud S carries
// `stud`, which meshes `middleIn` on the first middle stud M1; `middleOut`, on M1 behind,
// meshes `middle2In` on the second middle stud M2; `middle2Out`, on M2 in front, meshes
// `leadscrew` on the leadscrew L. Ratio (stud·middleOut·middle2Out) /
// (middleIn·middle2In·leadscrew). In front: stud, middleIn, middle2Out and leadscrew;
// behind: middleOut and middle2In.
struct TwoStudSetup {
  int stud = 0;
  int middleIn = 0;
  int middleOut = 0;
  int middle2In = 0;
  int middle2Out = 0;
  int leadscrew = 0;

  friend bool operator==(const TwoStudSetup&, const TwoStudSetup&) = default;
};

// A three-pair ShaftSetup's gears on the banjo with two middle studs.
TwoStudSetup TwoStudSetupOf(const ShaftSetup& setup);

// The six places, in the order a set-up lists them.
enum class SixPlace { kStud, kMiddleIn, kMiddleOut, kMiddle2In, kMiddle2Out, kLeadscrew };

// Why a two-stud set-up does not go on; TwoStudRuleOrder gives the order they are checked.
enum class TwoStudRule {
  kFits,
  kGearTooLarge,       // `place`
  kGearTooSmall,       // `place`
  kBanjoReach,         // the middle stud `place` stands on lies outside the banjo's reach
  kGearHitsStud,       // `place`'s tip comes within the stud's keep-out
  kGearHitsLeadscrew,  // `place`'s tip comes within the leadscrew's keep-out
  kGearsTouch,         // `place` and `other`, in one plane and not meshing, tip to tip
  kNoCrossing,         // M1 cannot stand at |S M1| from S and |M1 M2| from M2
};

// The centre distances between the shafts. The first three are those of the meshes; the
// last, |M1 L|, is none where M1 has no place.
struct ShaftDistances {
  double studToMiddle = 0;
  double middleToMiddle2 = 0;
  double middle2ToLeadscrew = 0;
  double studToLeadscrew = 0;
  double studToMiddle2 = 0;
  std::optional<double> middleToLeadscrew;
};

struct TwoStudCheck {
  TwoStudRule rule = TwoStudRule::kFits;
  SixPlace place = SixPlace::kStud;  // the gear, or the stud's gear, the rule is about
  SixPlace other = SixPlace::kStud;  // the second gear of kGearsTouch
  int gear = 0;                      // teeth at `place`
  int otherGear = 0;                 // teeth at `other`
  int passed = 0;                    // how many checks passed before the one that failed
  // The least margin in mm by which every length rule checked holds; negative when one
  // fails.
  double slack = 0;

  bool Fits() const { return rule == TwoStudRule::kFits; }
};

// Checks the set-up at these distances, rule by rule in a fixed order: the gears' sizes,
// M2's reach, the clearances that no angle changes, those that depend on M2 only, M1's
// place, M1's reach and the clearances that depend on M1. Lengths within a nanometre
// count as equal, as in CheckFit.
TwoStudCheck CheckTwoStuds(const TwoStudSetup& setup, const Geometry& geometry,
                           const ShaftDistances& distances);

// The centre distances of the shafts at these centres, the leadscrew at the origin and the
// stud at (0, studToLeadscrew).
ShaftDistances DistancesAt(const Geometry& geometry, Point middle, Point middle2);

// M2 stands anywhere on the circle of |M2 L| about L, and M1 at either crossing of the
// circles of |S M1| about S and |M1 M2| about M2. Angles of M2 about L, counterclockwise
// from the x axis, are tried from 0° in steps of kTwoStudAngleStep; at each, the crossing
// left of the line from S to M2 first. The first place that passes every rule fits.
inline constexpr double kTwoStudAngleStepDegrees = 0.1;

struct TwoStudFit {
  TwoStudSetup setup;
  // Where it fits, the check passed; else the check that got furthest, the first of those.
  TwoStudCheck check;
  double angleDegrees = 0;  // of M2 about L, where it fits
  Point middle;             // M1 and M2 where it fits, L at the origin, S at (0, |SL|)
  Point middle2;
  double studToMiddle = 0;  // the mesh distances
  double middleToMiddle2 = 0;
  double middle2ToLeadscrew = 0;
};
TwoStudFit FitTwoStuds(const TwoStudSetup& setup, const Geometry& geometry);

// The distinct ways of mounting a three-pair train, as Arrangements gives them.
std::vector<TwoStudSetup> TwoStudArrangements(const GearTrain& train);

// The first arrangement that fits, or when none does the one whose check got furthest.
TwoStudFit FitThreePairTrain(const GearTrain& train, const Geometry& geometry);

// "fits", or why not in a few words naming the gear, e.g. "the 80 on the second middle
// stud hits the stud".
std::string TwoStudFitText(const TwoStudCheck& check);

// The same as a short code for a narrow column, with the gear where the rule names one:
// "yes", "BR", "GxS 80". A code calc/fit.h's FitCode also gives means the same there.
std::string TwoStudFitCode(const TwoStudCheck& check);

// What a code means, for a legend: "NC: the first middle stud cannot mesh both its gears",
// "GxS n: the n hits the stud".
std::string TwoStudCodeLegend(TwoStudRule rule);

}  // namespace kestrova
