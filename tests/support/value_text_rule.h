#pragma once

#include <string>

namespace kestrova::testing {

// The value text a general text gives: its first five characters, except that a value below
// 0.0001 shows the start of its fixed form, a longer integer part shows whole, and a value
// of 1E15 or more shows its whole general text.
inline std::string ValueTextOfGeneral(long double value, const std::string& general,
                                      char separator) {
  const std::size_t mark = general.find('E');
  if (mark != std::string::npos && general[mark + 1] == '-') {
    return value < 0 ? std::string("-0") + separator + "00" : std::string("0") + separator + "000";
  }
  if (mark != std::string::npos) return general;
  const std::string integerPart = general.substr(0, general.find(separator));
  return integerPart.size() > 5 ? integerPart : general.substr(0, 5);
}

}  // namespace kestrova::testing
