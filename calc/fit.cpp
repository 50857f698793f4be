/*
 * Decides whether a gear train can be mounted on the lathe, and puts the verdict into words.
 * CheckFit tests one set-up and returns the first broken rule along with the two centre distances.
 * FitTrain runs it over the arrangements or idlers of a train and keeps the one that gets
 * furthest. The texts and MiddleStudPosition then work from the resulting FitCheck alone, plus the
 * geometry for the position. The numeric order of FitRule ties these together: it is the order of
 * the checks, the measure of how far a set-up got, and the index into the text table.
 */
#include "calc/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace kestrova {
namespace {

// Keeps the measured distances in a failed check, so that MiddleStudPosition can still place the
// middle stud for most broken rules.
FitCheck Broken(FitRule rule, int gear, const FitCheck& distances) {
  FitCheck check = distances;
  check.rule = rule;
  check.gear = gear;
  return check;
}

}  // namespace

// The tests must stay in the order of FitRule, because FitTrain takes a higher rule to mean that
// more tests were passed.
FitCheck CheckFit(const ShaftSetup& setup, const Geometry& geometry) {
  const bool compound = setup.Compound();
  if (!compound && setup.idler == 0) return {.rule = FitRule::kNoIdler};
  const int middleIn = setup.MiddleInPlace();
  const int middleOut = compound ? setup.middleOut : setup.idler;
  FitCheck distances{.studToMiddle = PitchDistance(geometry, setup.stud, middleIn),
                     .middleToLeadscrew = PitchDistance(geometry, middleOut, setup.leadscrew)};
  const double sm = distances.studToMiddle;
  const double ml = distances.middleToLeadscrew;
  const double sl = geometry.studToLeadscrew;

  for (const int gear : {setup.stud, middleIn, middleOut, setup.leadscrew}) {
    if (gear > geometry.largestGear) return Broken(FitRule::kGearTooLarge, gear, distances);
  }
  // A separate loop, so that a gear too large on any shaft is reported before one too small on
  // another.
  for (const int gear : {setup.stud, middleIn, middleOut, setup.leadscrew}) {
    if (gear < geometry.smallestGear) return Broken(FitRule::kGearTooSmall, gear, distances);
  }
  // Three lengths close a triangle when the third lies between the difference and the sum of the
  // other two. Distances of 30 and 40 mm can span 50 mm, but not 80 mm or 5 mm.
  if (!LengthAtLeast(sl, std::fabs(sm - ml)) || !LengthAtLeast(sm + ml, sl)) {
    return Broken(FitRule::kNoTriangle, 0, distances);
  }
  if (!LengthAtLeast(ml, geometry.reachMin) || !LengthAtLeast(geometry.reachMax, ml)) {
    return Broken(FitRule::kBanjoReach, 0, distances);
  }
  if (compound) {
    // The gear that drives the leadscrew gear runs beside the stud gear, so it can reach the stud
    // itself. At module 1, a 20 on the stud meshing a 40 puts the shafts 30 mm apart; an 80 beside
    // the 40 has a tip radius of 41 mm and hits even without a keep-out.
    if (!LengthAtLeast(sm, TipRadius(geometry, middleOut) + geometry.studKeepOut)) {
      return Broken(FitRule::kMiddleOutHitsStud, middleOut, distances);
    }
    if (!LengthAtLeast(ml, TipRadius(geometry, middleIn) + geometry.leadscrewKeepOut)) {
      return Broken(FitRule::kMiddleInHitsLeadscrew, middleIn, distances);
    }
  }
  if (!LengthAtLeast(sl, TipRadius(geometry, setup.stud) + geometry.leadscrewKeepOut)) {
    return Broken(FitRule::kStudGearHitsLeadscrew, setup.stud, distances);
  }
  if (!LengthAtLeast(sl, TipRadius(geometry, setup.leadscrew) + geometry.studKeepOut)) {
    return Broken(FitRule::kLeadscrewGearHitsStud, setup.leadscrew, distances);
  }
  // Only a simple train has its outer gears in one plane, both meshing the idler, so only there
  // can their teeth touch each other.
  if (!compound &&
      !LengthAtLeast(sl, TipRadius(geometry, setup.stud) + TipRadius(geometry, setup.leadscrew))) {
    return Broken(FitRule::kOuterGearsTouch, setup.stud, distances);
  }
  return distances;
}

namespace {

// Every rule once: its short code for a narrow column and its words, '#' standing for the
// gear's teeth.
struct FitRuleText {
  FitRule rule;
  const char* code;
  const char* words;
};
constexpr std::array<FitRuleText, 11> kFitRuleTexts{{
    {FitRule::kFits, "yes", "fits"},
    {FitRule::kNoIdler, "NI", "no gear is left for the idler"},
    {FitRule::kGearTooLarge, "GL", "the # is larger than the largest gear"},
    {FitRule::kGearTooSmall, "GS", "the # is smaller than the smallest gear"},
    {FitRule::kNoTriangle, "NM", "the middle stud cannot mesh both gears"},
    {FitRule::kBanjoReach, "BR", "the banjo cannot reach"},
    {FitRule::kMiddleOutHitsStud, "MxS", "the # on the middle stud hits the stud"},
    {FitRule::kMiddleInHitsLeadscrew, "MxL", "the # on the middle stud hits the leadscrew"},
    {FitRule::kStudGearHitsLeadscrew, "SxL", "the stud gear # hits the leadscrew"},
    {FitRule::kLeadscrewGearHitsStud, "LxS", "the leadscrew gear # hits the stud"},
    {FitRule::kOuterGearsTouch, "GxG", "the stud gear # touches the leadscrew gear"},
}};

// Read by the rule's value, so each entry stands at its rule's place.
constexpr bool InRuleOrder() {
  for (std::size_t n = 0; n < kFitRuleTexts.size(); ++n) {
    if (static_cast<std::size_t>(kFitRuleTexts[n].rule) != n) return false;
  }
  return true;
}
// TextOf indexes the table without a search, so a row out of place or dropped fails the build here
// rather than giving another rule's words.
static_assert(InRuleOrder() && kFitRuleTexts.back().rule == FitRule::kOuterGearsTouch);

const FitRuleText& TextOf(FitRule rule) {
  return kFitRuleTexts[static_cast<std::size_t>(rule)];
}

// The '#' in the words is the only record of whether a rule concerns a gear; FitCode and
// FitCodeLegend follow it.
bool NamesGear(FitRule rule) {
  return std::string_view(TextOf(rule).words).find('#') != std::string_view::npos;
}

std::string WithGear(const char* words, const std::string& gear) {
  std::string text = words;
  const std::size_t mark = text.find('#');
  if (mark != std::string::npos) text.replace(mark, 1, gear);
  return text;
}

}  // namespace

std::string FitText(const FitCheck& check) {
  return WithGear(TextOf(check.rule).words, std::to_string(check.gear));
}

std::string FitCode(const FitCheck& check) {
  const std::string code = TextOf(check.rule).code;
  return NamesGear(check.rule) ? code + " " + std::to_string(check.gear) : code;
}

std::string FitCodeLegend(FitRule rule) {
  const std::string code = TextOf(rule).code;
  return NamesGear(rule) ? code + " n: " + WithGear(TextOf(rule).words, "n")
                         : code + ": " + TextOf(rule).words;
}

std::vector<int> IdlerTeeth(const GearTrain& train, std::span<const std::int32_t> teeth) {
  std::vector<int> idlers;
  bool studLeft = false;
  bool leadscrewLeft = false;
  for (const std::int32_t gear : teeth) {
    if (gear < 2) continue;
    // Each outer gear takes one matching entry, and the else lets two equal outer gears take two.
    // For 40 on both shafts, the list 40, 40, 40, 60 leaves 40 and 60 as idlers.
    if (!studLeft && gear == train.driverD) {
      studLeft = true;
    } else if (!leadscrewLeft && gear == train.drivenA) {
      leadscrewLeft = true;
    } else {
      idlers.push_back(gear);
    }
  }
  std::sort(idlers.begin(), idlers.end());
  idlers.erase(std::unique(idlers.begin(), idlers.end()), idlers.end());
  return idlers;
}

Fitting FitTrain(const GearTrain& train, std::span<const std::int32_t> teeth,
                 const Geometry& geometry) {
  std::optional<Fitting> chosen;
  const auto tryOne = [&](const ShaftSetup& setup) {
    const FitCheck check = CheckFit(setup, geometry);
    // A fit needs its own test because kFits has the lowest value. The strict comparison keeps the
    // first of equally good failures.
    if (!chosen || check.Fits() || check.rule > chosen->check.rule) {
      chosen = Fitting{setup, check};
    }
    return check.Fits();
  };
  const Arrangements arrangements(train);
  if (train.kind == TrainKind::kCompound) {
    for (const ShaftSetup& setup : arrangements) {
      if (tryOne(setup)) break;
    }
    return *chosen;
  }

  ShaftSetup setup = arrangements[0];
  for (const int idler : IdlerTeeth(train, teeth)) {
    setup.idler = idler;
    if (tryOne(setup)) break;
  }
  // With no idler left the loop never runs, and this call gives chosen the value that the return
  // needs.
  if (!chosen) tryOne(arrangements[0]);
  return *chosen;
}

std::optional<Point> MiddleStudPosition(const FitCheck& check, const Geometry& geometry) {
  if (check.rule == FitRule::kNoIdler || check.rule == FitRule::kNoTriangle) return std::nullopt;
  const double sm = check.studToMiddle;
  const double ml = check.middleToLeadscrew;
  const double sl = geometry.studToLeadscrew;
  // A set-up rejected for a gear's size never had its triangle checked.
  if (sl <= 0 || std::fabs(sm - ml) > sl + kLengthTolerance || sm + ml < sl - kLengthTolerance) {
    return std::nullopt;
  }
  // Subtracting the circle equations about S and L removes y and leaves x. For distances of 30 and
  // 40 mm with the shafts 50 mm apart, x is 18 and y is 24.
  const double x = (sl * sl + sm * sm - ml * ml) / (2 * sl);
  // Within the tolerance the triangle may be flat with a slightly negative square.
  return Point{x, std::sqrt(std::max(0.0, sm * sm - x * x))};
}

}  // namespace kestrova
