#include "calc/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kestrova {
namespace {

FitCheck Broken(FitRule rule, int gear, const FitCheck& distances) {
  FitCheck check = distances;
  check.rule = rule;
  check.gear = gear;
  return check;
}

}  // namespace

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
  for (const int gear : {setup.stud, middleIn, middleOut, setup.leadscrew}) {
    if (gear < geometry.smallestGear) return Broken(FitRule::kGearTooSmall, gear, distances);
  }
  if (!LengthAtLeast(sl, std::fabs(sm - ml)) || !LengthAtLeast(sm + ml, sl)) {
    return Broken(FitRule::kNoTriangle, 0, distances);
  }
  if (!LengthAtLeast(ml, geometry.reachMin) || !LengthAtLeast(geometry.reachMax, ml)) {
    return Broken(FitRule::kBanjoReach, 0, distances);
  }
  if (compound) {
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
  if (!compound &&
      !LengthAtLeast(sl, TipRadius(geometry, setup.stud) + TipRadius(geometry, setup.leadscrew))) {
    return Broken(FitRule::kOuterGearsTouch, setup.stud, distances);
  }
  return distances;
}

std::string FitText(const FitCheck& check) {
  const std::string gear = std::to_string(check.gear);
  switch (check.rule) {
    case FitRule::kFits:
      return "fits";
    case FitRule::kNoIdler:
      return "no gear is left for the idler";
    case FitRule::kGearTooLarge:
      return "the " + gear + " is larger than the largest gear";
    case FitRule::kGearTooSmall:
      return "the " + gear + " is smaller than the smallest gear";
    case FitRule::kNoTriangle:
      return "the middle stud cannot mesh both gears";
    case FitRule::kBanjoReach:
      return "the banjo cannot reach";
    case FitRule::kMiddleOutHitsStud:
      return "the " + gear + " on the middle stud hits the stud";
    case FitRule::kMiddleInHitsLeadscrew:
      return "the " + gear + " on the middle stud hits the leadscrew";
    case FitRule::kStudGearHitsLeadscrew:
      return "the stud gear " + gear + " hits the leadscrew";
    case FitRule::kLeadscrewGearHitsStud:
      return "the leadscrew gear " + gear + " hits the stud";
    case FitRule::kOuterGearsTouch:
      return "the stud gear " + gear + " touches the leadscrew gear";
  }
  return {};
}

std::vector<int> IdlerTeeth(const GearTrain& train, std::span<const std::int32_t> teeth) {
  std::vector<int> idlers;
  bool studLeft = false;
  bool leadscrewLeft = false;
  for (const std::int32_t gear : teeth) {
    if (gear < 2) continue;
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
  const double x = (sl * sl + sm * sm - ml * ml) / (2 * sl);
  // Within the tolerance the triangle may be flat with a slightly negative square.
  return Point{x, std::sqrt(std::max(0.0, sm * sm - x * x))};
}

}  // namespace kestrova
