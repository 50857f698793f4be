#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/calc_inputs.h"

namespace kestrova {

// The value and error texts of a result line, by the thread its train cuts. A search lists
// many trains that cut the same thread (a listing at 1 % with 24 gears shows about 50
// threads on a thousand lines), and forming the two texts costs more than the rest of a
// line, so each thread's are formed once and kept while they are asked for.
class ThreadTexts {
 public:
  struct Texts {
    std::string value;  // the thread, or its pitch for a metric thread
    std::string error;
  };

  ThreadTexts(const CalcInputs& inputs, char decimalSeparator);

  // The texts of a train that cuts tpi with the given error; the error must be the one
  // computed from tpi against the required thread, since only tpi is the key.
  const Texts& For(double tpi, double error);

 private:
  struct Entry {
    std::uint64_t tpiBits;
    Texts texts;
  };
  static constexpr std::size_t kEntryBits = 8;

  const CalcInputs& inputs_;
  char decimalSeparator_;
  // Each thread has one place, by a hash of its bits; a thread that takes the place of
  // another only costs forming that one's texts again.
  std::array<std::optional<Entry>, std::size_t{1} << kEntryBits> entries_;
};

}  // namespace kestrova
