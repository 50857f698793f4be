/*
 * Decides whether the six gears of a three-pair train go on a banjo with two middle studs, and
 * puts the verdict into words or short codes. FitThreePairTrain tries the train's arrangements,
 * FitTwoStuds sweeps the second middle stud around the leadscrew for each, and CheckTwoStuds
 * judges every position with a Checker that stops at the first failed rule. The number of checks
 * passed ranks failures throughout, so the order of the checks and the sizes of the clearance
 * tables also decide which failure is reported and when the sweep ends early.
 */
#include "calc/two_stud_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <string_view>

namespace kestrova {
namespace {

// Names a distance before its value is known, which lets the clearance tables be compile-time
// constants; Length turns the name into the matching field of ShaftDistances.
enum class Between {
  kStudMiddle,
  kMiddleMiddle2,
  kMiddle2Leadscrew,
  kStudLeadscrew,
  kStudMiddle2,
  kMiddleLeadscrew,
};

// A gear that must keep clear of a shaft (kGearHitsStud, kGearHitsLeadscrew) or of another
// gear of its plane (kGearsTouch, with `other`), at the distance between the two shafts.
struct Clearance {
  TwoStudRule rule;
  SixPlace place;
  // Matters only for kGearsTouch; entries about a gear and a shaft repeat `place` here.
  SixPlace other;
  Between shafts;
};

using enum SixPlace;
using enum TwoStudRule;

// Gears on a shaft, and the gear meshing a shaft's gear, need not clear that shaft.
// In the order checked: those no angle changes, those of M2's place, those of M1's.
constexpr std::array<Clearance, 6> kFixedClearances = {{
    {kGearHitsLeadscrew, kStud, kStud, Between::kStudLeadscrew},
    {kGearHitsStud, kLeadscrew, kLeadscrew, Between::kStudLeadscrew},
    {kGearsTouch, kStud, kLeadscrew, Between::kStudLeadscrew},
    {kGearHitsStud, kMiddleOut, kMiddleOut, Between::kStudMiddle},
    {kGearHitsLeadscrew, kMiddle2In, kMiddle2In, Between::kMiddle2Leadscrew},
    {kGearsTouch, kMiddleIn, kMiddle2Out, Between::kMiddleMiddle2},
}};
// These need only the distance from S to M2, so they can be judged even where M1 has no place. The
// gear behind on M2 is checked against the shaft alone, since the stud's gear turns in the front
// plane.
constexpr std::array<Clearance, 3> kSecondStudClearances = {{
    {kGearHitsStud, kMiddle2In, kMiddle2In, Between::kStudMiddle2},
    {kGearHitsStud, kMiddle2Out, kMiddle2Out, Between::kStudMiddle2},
    {kGearsTouch, kStud, kMiddle2Out, Between::kStudMiddle2},
}};
// These read the distance from M1 to the leadscrew, so they may run only once that distance is
// known to exist.
constexpr std::array<Clearance, 3> kFirstStudClearances = {{
    {kGearHitsLeadscrew, kMiddleIn, kMiddleIn, Between::kMiddleLeadscrew},
    {kGearHitsLeadscrew, kMiddleOut, kMiddleOut, Between::kMiddleLeadscrew},
    {kGearsTouch, kMiddleIn, kLeadscrew, Between::kMiddleLeadscrew},
}};

// The checks before the first that depends on M2's angle: sizes, M2's reach, fixed ones.
constexpr int kChecksNoAngleChanges = 6 + 6 + 1 + static_cast<int>(kFixedClearances.size());

// The order must follow SixPlace, because Checker::Teeth uses the enum's value as the index.
std::array<int, 6> TeethByPlace(const TwoStudSetup& setup) {
  return {setup.stud,      setup.middleIn,   setup.middleOut,
          setup.middle2In, setup.middle2Out, setup.leadscrew};
}

double Length(const ShaftDistances& distances, Between shafts) {
  switch (shafts) {
    case Between::kStudMiddle:
      return distances.studToMiddle;
    case Between::kMiddleMiddle2:
      return distances.middleToMiddle2;
    case Between::kMiddle2Leadscrew:
      return distances.middle2ToLeadscrew;
    case Between::kStudLeadscrew:
      return distances.studToLeadscrew;
    case Between::kStudMiddle2:
      return distances.studToMiddle2;
    case Between::kMiddleLeadscrew:
      // Requires a value: CheckTwoStuds passes the kNoCrossing check before anything asks for this
      // length.
      return *distances.middleToLeadscrew;
  }
  return 0;
}

// Runs the checks in order, counting those passed and the least margin of the lengths.
class Checker {
 public:
  Checker(const TwoStudSetup& setup, const Geometry& geometry)
      : teeth_(TeethByPlace(setup)), geometry_(geometry) {
    // Starts at infinity so that the first length compared sets it; a set-up refused for a gear's
    // size keeps the infinity, as no length was compared.
    check_.slack = std::numeric_limits<double>::infinity();
  }

  int Teeth(SixPlace place) const { return teeth_[static_cast<std::size_t>(place)]; }

  // False, with the rule recorded, where it fails.
  bool Pass(bool holds, TwoStudRule rule, SixPlace place, SixPlace other = kStud) {
    // The caller must stop after a failure: a further check would go on counting, and a second
    // failure would overwrite the recorded rule.
    if (!holds) {
      check_.rule = rule;
      check_.place = place;
      check_.other = other;
      check_.gear = Teeth(place);
      check_.otherGear = rule == kGearsTouch ? Teeth(other) : 0;
      return false;
    }
    ++check_.passed;
    return true;
  }
  bool AtLeast(double length, double least) {
    // The margin is taken before the verdict, so a failing length counts too. As lengths within
    // the tolerance pass as equal, a passing check can leave this a hair below zero.
    check_.slack = std::min(check_.slack, length - least);
    return LengthAtLeast(length, least);
  }
  bool Reach(double length, SixPlace stud) {
    // Both limits are compared before they are combined, so the slack sees each of them. With a
    // reach of 40 to 120 and a length of 100 the margins are 60 and 20, and 20 is kept. Together
    // they count as one passed check.
    const bool near = AtLeast(length, geometry_.reachMin);
    const bool far = AtLeast(geometry_.reachMax, length);
    return Pass(near && far, kBanjoReach, stud);
  }
  bool Clear(const Clearance& clearance, const ShaftDistances& distances) {
    const double tip = TipRadius(geometry_, Teeth(clearance.place));
    // The leadscrew's keep-out is the default, replaced below for the other two rules. A tip
    // radius of 40 with a keep-out of 10 needs 50, so shafts 55 apart leave a margin of 5.
    double least = tip + geometry_.leadscrewKeepOut;
    if (clearance.rule == kGearHitsStud) least = tip + geometry_.studKeepOut;
    if (clearance.rule == kGearsTouch) least = tip + TipRadius(geometry_, Teeth(clearance.other));
    return Pass(AtLeast(Length(distances, clearance.shafts), least), clearance.rule,
                clearance.place, clearance.other);
  }

  const TwoStudCheck& Result() const { return check_; }

 private:
  std::array<int, 6> teeth_;
  const Geometry& geometry_;
  TwoStudCheck check_;
};

// Where several gears break a size rule, this order decides which one is reported.
constexpr std::array<SixPlace, 6> kPlaces = {kStud,      kMiddleIn,   kMiddleOut,
                                             kMiddle2In, kMiddle2Out, kLeadscrew};

double Distance(Point from, Point to) {
  return std::hypot(to.x - from.x, to.y - from.y);
}

}  // namespace

TwoStudCheck CheckTwoStuds(const TwoStudSetup& setup, const Geometry& geometry,
                           const ShaftDistances& distances) {
  Checker checker(setup, geometry);
  // A lambda, so that a return inside any of the loops ends all the checks at once while the
  // result is still handed back in one place. A set-up that fits passes 24: 12 sizes, M2's reach,
  // 6 and 3 clearances, M1's place, its reach and 3 clearances.
  const auto checked = [&]() {
    for (const SixPlace place : kPlaces) {
      if (!checker.Pass(checker.Teeth(place) <= geometry.largestGear, kGearTooLarge, place)) {
        return;
      }
    }
    for (const SixPlace place : kPlaces) {
      if (!checker.Pass(checker.Teeth(place) >= geometry.smallestGear, kGearTooSmall, place)) {
        return;
      }
    }
    // The in place stands for the whole stud here: TwoStudFitText tells the first middle stud from
    // the second by it.
    if (!checker.Reach(distances.middle2ToLeadscrew, kMiddle2In)) return;
    for (const Clearance& clearance : kFixedClearances) {
      if (!checker.Clear(clearance, distances)) return;
    }
    for (const Clearance& clearance : kSecondStudClearances) {
      if (!checker.Clear(clearance, distances)) return;
    }
    // Must come before the reach check below, which dereferences the same optional.
    if (!checker.Pass(distances.middleToLeadscrew.has_value(), kNoCrossing, kMiddleIn)) return;
    if (!checker.Reach(*distances.middleToLeadscrew, kMiddleIn)) return;
    for (const Clearance& clearance : kFirstStudClearances) {
      if (!checker.Clear(clearance, distances)) return;
    }
  };
  checked();
  return checker.Result();
}

// Measures the mesh distances from the given centres too, where FitTwoStuds takes them from the
// pitch distances. M1's distance to the leadscrew is always filled in, so kNoCrossing cannot arise
// from these.
ShaftDistances DistancesAt(const Geometry& geometry, Point middle, Point middle2) {
  const Point stud{0, geometry.studToLeadscrew};
  const Point leadscrew{0, 0};
  return {.studToMiddle = Distance(stud, middle),
          .middleToMiddle2 = Distance(middle, middle2),
          .middle2ToLeadscrew = Distance(middle2, leadscrew),
          .studToLeadscrew = geometry.studToLeadscrew,
          .studToMiddle2 = Distance(stud, middle2),
          .middleToLeadscrew = Distance(middle, leadscrew)};
}

TwoStudFit FitTwoStuds(const TwoStudSetup& setup, const Geometry& geometry) {
  TwoStudFit fit;
  fit.setup = setup;
  fit.studToMiddle = PitchDistance(geometry, setup.stud, setup.middleIn);
  fit.middleToMiddle2 = PitchDistance(geometry, setup.middleOut, setup.middle2In);
  fit.middle2ToLeadscrew = PitchDistance(geometry, setup.middle2Out, setup.leadscrew);
  const double toStud = fit.studToMiddle;
  const double toMiddle2 = fit.middleToMiddle2;
  const double radius = fit.middle2ToLeadscrew;
  const Point stud{0, geometry.studToLeadscrew};
  std::optional<TwoStudCheck> furthest;
  // Rounded rather than truncated, so an inexact quotient cannot lose a step: 3600 angles, the
  // last 359.9°, as 360° would repeat 0°.
  const int steps = static_cast<int>(std::lround(360 / kTwoStudAngleStepDegrees));
  for (int step = 0; step < steps; ++step) {
    // Multiplied afresh from the step number, so rounding errors do not add up over the sweep.
    const double degrees = step * kTwoStudAngleStepDegrees;
    const double radians = degrees * std::numbers::pi / 180;
    const Point middle2{radius * std::cos(radians), radius * std::sin(radians)};
    const double dx = middle2.x - stud.x;
    const double dy = middle2.y - stud.y;
    const double apart = std::hypot(dx, dy);
    // The mesh distances go in as computed, not measured back from the points, so the checks no
    // angle changes give the same answer at every step.
    ShaftDistances distances{.studToMiddle = toStud,
                             .middleToMiddle2 = toMiddle2,
                             .middle2ToLeadscrew = radius,
                             .studToLeadscrew = geometry.studToLeadscrew,
                             .studToMiddle2 = apart,
                             .middleToLeadscrew = std::nullopt};
    // M1's places: along S→M2 by `along`, then `across` to the left and to the right.
    std::array<Point, 2> middles{};
    std::size_t places = 0;
    // The circles meet only if the centres are no further apart than the sum of the radii and no
    // nearer than their difference. Coinciding centres are ruled out first, as the lines below
    // divide by `apart`.
    if (apart > 0 && LengthAtLeast(toStud + toMiddle2, apart) &&
        LengthAtLeast(apart, std::fabs(toStud - toMiddle2))) {
      // For radii 13 and 15 with centres 14 apart, `along` is (169 - 225 + 196) / 28 = 5 and
      // `across` is the root of 169 - 25, which is 12.
      const double along = (toStud * toStud - toMiddle2 * toMiddle2 + apart * apart) / (2 * apart);
      // Within the tolerance the circles may touch with a slightly negative square.
      const double across = std::sqrt(std::max(0.0, toStud * toStud - along * along));
      const double ux = dx / apart;
      const double uy = dy / apart;
      for (const double side : {1.0, -1.0}) {
        // The vector (-uy, ux) points left of the line from S to M2. If that line runs along +x,
        // the example's M1 is tried at S + (5, 12), then at S + (5, -12).
        middles[places++] = {stud.x + along * ux - side * across * uy,
                             stud.y + along * uy + side * across * ux};
        // Touching circles have a single crossing, which need not be checked twice.
        if (across == 0) break;
      }
    }
    const auto tried = [&](const TwoStudCheck& check) {
      // Strictly more, so the earliest of equally good failures stays.
      if (!furthest || check.passed > furthest->passed) furthest = check;
      return check.Fits();
    };
    // Without a place for M1 the check cannot fit, failing at kNoCrossing at the latest, but it
    // still competes for the furthest failure.
    if (places == 0) tried(CheckTwoStuds(setup, geometry, distances));
    for (std::size_t place = 0; place < places; ++place) {
      distances.middleToLeadscrew = Distance(middles[place], {0, 0});
      if (tried(CheckTwoStuds(setup, geometry, distances))) {
        // This is the check that just fitted: it passed all 24, more than any failure can, so it
        // has replaced whatever was held.
        fit.check = *furthest;
        fit.angleDegrees = degrees;
        fit.middle = middles[place];
        fit.middle2 = middle2;
        return fit;
      }
    }
    // A rule that no angle changes fails at every angle.
    if (furthest->passed < kChecksNoAngleChanges) break;
  }
  // Always set, as every angle runs at least one check. The angle and the two centres keep their
  // defaults.
  fit.check = *furthest;
  return fit;
}

TwoStudSetup TwoStudSetupOf(const ShaftSetup& setup) {
  return {.stud = setup.stud,
          .middleIn = setup.middleIn,
          .middleOut = setup.middleOut,
          .middle2In = setup.middle2In,
          .middle2Out = setup.middle2Out,
          .leadscrew = setup.leadscrew};
}

std::vector<TwoStudSetup> TwoStudArrangements(const GearTrain& train) {
  std::vector<TwoStudSetup> setups;
  for (const ShaftSetup& setup : Arrangements(train)) setups.push_back(TwoStudSetupOf(setup));
  return setups;
}

TwoStudFit FitThreePairTrain(const GearTrain& train, const Geometry& geometry) {
  std::optional<TwoStudFit> chosen;
  for (const TwoStudSetup& setup : TwoStudArrangements(train)) {
    const TwoStudFit fit = FitTwoStuds(setup, geometry);
    if (fit.check.Fits()) return fit;
    // Strictly more again, so the earlier arrangement wins a tie. The dereference after the loop
    // relies on the train having at least one arrangement.
    if (!chosen || fit.check.passed > chosen->check.passed) chosen = fit;
  }
  return *chosen;
}

std::string TwoStudFitText(const TwoStudCheck& check) {
  // The in and out places of a middle stud share one name, so the gear's teeth tell which is
  // meant.
  const auto on = [](int teeth, SixPlace place) {
    std::string text = "the " + std::to_string(teeth) + " on the ";
    switch (place) {
      case kStud:
        return text + "stud";
      case kMiddleIn:
      case kMiddleOut:
        return text + "first middle stud";
      case kMiddle2In:
      case kMiddle2Out:
        return text + "second middle stud";
      case kLeadscrew:
        return text + "leadscrew";
    }
    return text;
  };
  const std::string gear = std::to_string(check.gear);
  switch (check.rule) {
    case kFits:
      return "fits";
    case kGearTooLarge:
      return "the " + gear + " is larger than the largest gear";
    case kGearTooSmall:
      return "the " + gear + " is smaller than the smallest gear";
    case kBanjoReach:
      return check.place == kMiddleIn ? "the banjo cannot reach the first middle stud"
                                      : "the banjo cannot reach the second middle stud";
    case kGearHitsStud:
      return on(check.gear, check.place) + " hits the stud";
    case kGearHitsLeadscrew:
      return on(check.gear, check.place) + " hits the leadscrew";
    case kGearsTouch:
      return on(check.gear, check.place) + " touches " + on(check.otherGear, check.other);
    case kNoCrossing:
      return "the first middle stud cannot mesh both gears";
  }
  return {};
}

namespace {

// Every rule once: its short code for a narrow column and what the code means, '#'
// standing for the gear's teeth.
struct TwoStudCodeText {
  TwoStudRule rule;
  const char* code;
  const char* words;
};
constexpr std::array<TwoStudCodeText, 8> kTwoStudCodes{{
    {TwoStudRule::kFits, "yes", "fits"},
    {TwoStudRule::kGearTooLarge, "GL", "the # is larger than the largest gear"},
    {TwoStudRule::kGearTooSmall, "GS", "the # is smaller than the smallest gear"},
    {TwoStudRule::kBanjoReach, "BR", "the banjo cannot reach"},
    {TwoStudRule::kGearHitsStud, "GxS", "the # hits the stud"},
    {TwoStudRule::kGearHitsLeadscrew, "GxL", "the # hits the leadscrew"},
    {TwoStudRule::kGearsTouch, "GtG", "the # touches a gear of its plane"},
    {TwoStudRule::kNoCrossing, "NC", "the first middle stud cannot mesh both its gears"},
}};

// Read by the rule's value, so each entry stands at its rule's place.
constexpr bool InRuleOrder() {
  for (std::size_t n = 0; n < kTwoStudCodes.size(); ++n) {
    if (static_cast<std::size_t>(kTwoStudCodes[n].rule) != n) return false;
  }
  return true;
}
// The table is indexed by the rule's value, so a rule added after kNoCrossing needs its own entry,
// and the last rule named here must change with it, or CodeOf would read past the end.
static_assert(InRuleOrder() && kTwoStudCodes.back().rule == TwoStudRule::kNoCrossing);

const TwoStudCodeText& CodeOf(TwoStudRule rule) {
  return kTwoStudCodes[static_cast<std::size_t>(rule)];
}

// The '#' in the words is the only mark of a code that carries a gear, so editing the words can
// change what TwoStudFitCode and TwoStudCodeLegend print.
bool CodeNamesGear(TwoStudRule rule) {
  return std::string_view(CodeOf(rule).words).find('#') != std::string_view::npos;
}

}  // namespace

std::string TwoStudFitCode(const TwoStudCheck& check) {
  const std::string code = CodeOf(check.rule).code;
  // A reach failure records a gear as well, but its words have no '#', so it prints as plain "BR".
  return CodeNamesGear(check.rule) ? code + " " + std::to_string(check.gear) : code;
}

std::string TwoStudCodeLegend(TwoStudRule rule) {
  const std::string code = CodeOf(rule).code;
  if (!CodeNamesGear(rule)) return code + ": " + CodeOf(rule).words;
  std::string words = CodeOf(rule).words;
  // Replaces one '#' only, so the words may hold no more than one.
  words.replace(words.find('#'), 1, "n");
  return code + " n: " + words;
}

}  // namespace kestrova
