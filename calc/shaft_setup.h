#pragma once

#include <array>
#include <cstddef>

#include "calc/best_trains.h"

namespace kestrova {

// A train as it goes on the lathe: the teeth on each place, 0 where a place is empty.
// Compound: the stud gear meshes middleIn on the middle stud; middleOut, on the same stud,
// meshes the leadscrew gear; idler is 0. Simple: middleIn and middleOut are 0 and the idler
// (0 while none is chosen) meshes both the stud and the leadscrew gear.
struct ShaftSetup {
  int stud = 0;
  int middleIn = 0;
  int middleOut = 0;
  int idler = 0;
  int leadscrew = 0;

  bool Compound() const { return middleOut != 0; }
  // The gear in the middle stud's first plane: middleIn, or for a simple train its idler.
  // Counting changes, the idler takes that place.
  int MiddleInPlace() const { return Compound() ? middleIn : idler; }

  friend bool operator==(const ShaftSetup&, const ShaftSetup&) = default;
};

// The distinct ways of mounting a train, in this order. A compound train (driven A, B;
// drivers C, D) puts a driver on the stud and a driven gear on the leadscrew:
//   stud D, leadscrew A;  stud D, leadscrew B;  stud C, leadscrew A;  stud C, leadscrew B;
// the other driven gear is middleIn and the other driver middleOut. An arrangement equal to
// an earlier one (A = B or C = D) is left out. A simple train has one: stud D, leadscrew A,
// no idler yet.
class Arrangements {
 public:
  explicit Arrangements(const GearTrain& train);

  const ShaftSetup* begin() const { return setups_.data(); }
  const ShaftSetup* end() const { return setups_.data() + count_; }
  std::size_t size() const { return count_; }
  const ShaftSetup& operator[](std::size_t index) const { return setups_[index]; }

 private:
  std::array<ShaftSetup, 4> setups_{};
  std::size_t count_ = 0;
};

}  // namespace kestrova
