#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/calc_inputs.h"

namespace kestrova {

// The value and error texts of a result line, by the thread its train cuts. A search lists
// many trains that cut the same thread (a listing at 1 % with 24 gears shows 53 threads on
// 1,066 lines), and forming the two texts costs more than the rest of a line, so each
// thread's are formed once and kept while they are asked for.
class ThreadTexts {
 public:
  struct Texts {
    std::string_view value;  // the thread, or its pitch for a metric thread
    std::string_view error;
  };

  ThreadTexts(const CalcInputs& inputs, char decimalSeparator);

  // The texts of a train that cuts tpi with the given error; the error must be the one
  // computed from tpi against the required thread, since only tpi is the key. The texts
  // last until the next call.
  Texts For(double tpi, double error);

 private:
  // A value text is at most 23 characters (a negative value of 1E15 or more, with 15
  // digits and a four-digit exponent). Plain characters keep a lister cheap to make.
  struct KeptText {
    std::array<char, 24> characters;
    std::uint8_t length;
    void Keep(std::string_view text);
    std::string_view View() const { return {characters.data(), length}; }
  };
  struct Entry {
    std::uint64_t tpiBits;
    KeptText value;
    KeptText error;
  };
  static constexpr std::size_t kEntryBits = 8;
  static constexpr std::size_t kEntries = std::size_t{1} << kEntryBits;

  const CalcInputs& inputs_;
  char decimalSeparator_;
  // Each thread has one place, by a hash of its bits; a thread that takes the place of
  // another only costs forming that one's texts again.
  std::array<bool, kEntries> used_{};
  std::array<Entry, kEntries> entries_;
};

}  // namespace kestrova
