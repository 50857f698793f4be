#pragma once

namespace kestrova {

// The decimal separator of the user's regional settings, read afresh on every call from
// LC_ALL, then LC_NUMERIC, then LANG. "." when none is set, when the locale is unknown,
// or when its separator is not a single-byte character.
char SystemDecimalSeparator();

}  // namespace kestrova
