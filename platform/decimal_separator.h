#pragma once

#include <string_view>

namespace kestrova {

// The decimal separator of the user's regional settings, read afresh on every call from
// LC_ALL, then LC_NUMERIC, then LANG. "." when none is set, when the locale is unknown,
// or when its separator is not a single-byte character.
char SystemDecimalSeparator();

// The decimal separator of a locale name such as "de_DE.UTF-8", "sr_Latn_RS" or "fr",
// read as Qt reads locale names; "." when the name is unknown or its separator is not a
// single ASCII character.
char LocaleDecimalSeparator(std::string_view name);

}  // namespace kestrova
