#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// Every number the programs write is formed here: std::to_chars into a buffer long enough
// for any value in the asked form, so that no text is ever cut short or left unwritten.
// A value that is not finite is written as "inf", "-inf" or "nan", by rule in every form.
// The inputs that would lead to one are refused where they are read (a diametral pitch whose
// module overflows, a leadscrew whose figures do); should one still arise, it reads as what
// it is instead of as digits it does not have.
class NumberWriter {
 public:
  // The most places after the point that Fixed and Scientific write.
  static constexpr int kMaxPlaces = 20;

  // Fixed notation with `places` digits after "." (0 to kMaxPlaces): "-12.50".
  std::string_view Fixed(double value, int places);
  // Scientific notation with `places` digits after "." (0 to kMaxPlaces): "1.25e+01".
  std::string_view Scientific(long double value, int places);
  // The shortest text that reads back as `value`: "0.1", "1e+100".
  std::string_view Shortest(double value);
  std::string_view Integer(std::int64_t value);

 private:
  // The longest fixed text: a sign, the 309 integer digits of the largest double, the point
  // and the places.
  std::array<char, 1 + 309 + 1 + kMaxPlaces> buffer_;
};

// The same into a string.
std::string FixedText(double value, int places);
std::string ShortestText(double value);

}  // namespace kestrova
