#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "calc/best_trains.h"

namespace kestrova {

// A train as it goes on the lathe: the teeth on each place, 0 where a place is empty.
// Compound: the stud gear meshes middleIn on the middle stud; middleOut, on the same stud,
// meshes the leadscrew gear; idler is 0. Simple: middleIn and middleOut are 0 and the idler
// (0 while none is chosen) meshes both the stud and the leadscrew gear. Three pairs: a
// second middle stud stands between the first and the leadscrew; middleOut meshes
// middle2In, and middle2Out, on the same stud, meshes the leadscrew gear. Both are 0 in a
// train of fewer pairs.
struct ShaftSetup {
  int stud = 0;
  int middleIn = 0;
  int middleOut = 0;
  int idler = 0;
  int leadscrew = 0;
  int middle2In = 0;
  int middle2Out = 0;

  bool Compound() const { return middleOut != 0; }
  bool ThreePairs() const { return middle2Out != 0; }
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
// no idler yet. A three-pair train (driven A, B, E; drivers C, D, F) puts its drivers on
// the stud, middleOut and middle2Out and its driven gears on middleIn, middle2In and the
// leadscrew in every order, as the thread is their products' ratio: the drivers in the
// order F, D, C permuted slowest, then the driven gears from E, B, A; repeats left out.
class Arrangements {
 public:
  explicit Arrangements(const GearTrain& train);

  const ShaftSetup* begin() const { return Data(); }
  const ShaftSetup* end() const { return Data() + count_; }
  std::size_t size() const { return count_; }
  const ShaftSetup& operator[](std::size_t index) const { return Data()[index]; }

 private:
  const ShaftSetup* Data() const {
    return threePairs_.empty() ? setups_.data() : threePairs_.data();
  }

  std::array<ShaftSetup, 4> setups_{};
  std::size_t count_ = 0;
  // A three-pair train's up to 36, kept apart so that the trains of fewer pairs, which a
  // chart asks about by the ten thousand, allocate nothing.
  std::vector<ShaftSetup> threePairs_;
};

}  // namespace kestrova
