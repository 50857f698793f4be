#include "calc/shaft_setup.h"

#include <algorithm>
#include <utility>

namespace kestrova {

Arrangements::Arrangements(const GearTrain& train) {
  if (train.kind == TrainKind::kSimple) {
    Add({.stud = train.driverD, .leadscrew = train.drivenA});
    return;
  }
  for (const auto& [stud, otherDriver] :
       {std::pair{train.driverD, train.driverC}, std::pair{train.driverC, train.driverD}}) {
    for (const auto& [leadscrew, otherDriven] :
         {std::pair{train.drivenA, train.drivenB}, std::pair{train.drivenB, train.drivenA}}) {
      Add({.stud = stud,
           .middleIn = otherDriven,
           .middleOut = otherDriver,
           .leadscrew = leadscrew});
    }
  }
}

void Arrangements::Add(const ShaftSetup& setup) {
  if (std::find(begin(), end(), setup) != end()) return;
  setups_[count_++] = setup;
}

}  // namespace kestrova
