#pragma once

#include <locale.h>
#include <stdlib.h>

#include <string>

namespace kestrova::fuzz {

// The C library's own reading of a number in the "C" locale, whatever the process's
// locale: the reference the conversions and the number format are held against.
inline long double CStrtold(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtold_l(text.c_str(), nullptr, cLocale);
}

}  // namespace kestrova::fuzz
