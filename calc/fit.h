#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/best_trains.h"
#include "calc/calc_inputs.h"
#include "calc/geometry.h"
#include "calc/shaft_setup.h"

namespace kestrova {

// Why a set-up does not go on the lathe, in the order the rules are checked: a set-up
// breaking several is reported by the first. Gear z has pitch radius m·z/2 and tip radius
// m·(z + 2)/2; S is the stud, M the middle stud, L the leadscrew.
enum class FitRule {
  kFits,
  kNoIdler,                // a simple train, and no gear left on hand to be its idler
  kGearTooLarge,           // a gear has more than the largest gear's teeth
  kGearTooSmall,           // a gear has fewer than the smallest gear's teeth
  kNoTriangle,             // no place for M at |SM| from S and |ML| from L
  kBanjoReach,             // |ML| outside the banjo's reach
  kMiddleOutHitsStud,      // the middle stud's gear meshing the leadscrew gear, at the stud
  kMiddleInHitsLeadscrew,  // the middle stud's gear meshing the stud gear, at the leadscrew
  kStudGearHitsLeadscrew,
  kLeadscrewGearHitsStud,
  kOuterGearsTouch,  // a simple train's stud and leadscrew gears
};

// A set-up checked against a lathe's geometry.
struct FitCheck {
  FitRule rule = FitRule::kFits;
  int gear = 0;                  // teeth of the gear the rule is about; 0 for none
  double studToMiddle = 0;       // |SM| in mm, 0 without an idler
  double middleToLeadscrew = 0;  // |ML| in mm, 0 without an idler

  bool Fits() const { return rule == FitRule::kFits; }
};

// Checks the set-up; a simple one with its idler (idler 0 breaks kNoIdler). Lengths within
// a nanometre of each other count as equal, so that a boundary typed in decimals holds.
FitCheck CheckFit(const ShaftSetup& setup, const Geometry& geometry);

// "fits", or why not in a few words naming the gear, e.g. "the banjo cannot reach" or
// "the 80 on the middle stud hits the stud".
std::string FitText(const FitCheck& check);

// The same as a short code for a narrow column, with the gear where the rule names one:
// "yes", "BR", "MxS 80".
std::string FitCode(const FitCheck& check);

// What a code means, for a legend: "BR: the banjo cannot reach", "MxS n: the n on the
// middle stud hits the stud".
std::string FitCodeLegend(FitRule rule);

struct Fitting {
  ShaftSetup setup;
  FitCheck check;
};

// The teeth a simple train's idler may have: each distinct teeth count on hand, smallest
// first, leaving out one gear with the stud gear's teeth and one with the leadscrew gear's
// (teeth normalised: below 2 is an empty slot).
std::vector<int> IdlerTeeth(const GearTrain& train, std::span<const std::int32_t> teeth);

// The first arrangement of the train (in the order of Arrangements) that fits; a simple
// train tries as idler each distinct teeth count on hand, smallest first, leaving out one
// gear with the stud gear's teeth and one with the leadscrew gear's (teeth normalised:
// below 2 is an empty slot). When nothing fits: the arrangement, and idler, that passes
// the most rules in the order above, the first of equals.
Fitting FitTrain(const GearTrain& train, std::span<const std::int32_t> teeth,
                 const Geometry& geometry);

// The middle stud's centre in mm with S at the origin and L at (|SL|, 0): the one of the
// two places with y ≥ 0. None where the set-up breaks kNoTriangle or has no idler.
struct Point {
  double x = 0;
  double y = 0;
};
std::optional<Point> MiddleStudPosition(const FitCheck& check, const Geometry& geometry);

}  // namespace kestrova
