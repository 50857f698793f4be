#pragma once

#include <span>
#include <string_view>

namespace kestrova {

// The decimal separators of the locales, written at build time from Qt's locale data.
// Each list is sorted.

// A language code (lower case) and the separator of the language named alone.
struct LanguageSeparator {
  std::string_view language;
  char separator;
};
std::span<const LanguageSeparator> LanguageSeparators();

// A language with a script (as written), a territory (upper case) or both, whose
// separator differs from what the language with the script alone, or else with the
// territory alone, or else alone gives.
struct FormSeparator {
  std::string_view language;
  std::string_view script;
  std::string_view territory;
  char separator;
};
std::span<const FormSeparator> FormSeparators();

// The four-letter script codes, as written.
std::span<const std::string_view> ScriptCodes();

}  // namespace kestrova
