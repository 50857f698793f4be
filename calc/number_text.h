#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// Converts an entry's text to a number with a 64-bit significand. Accepted: spaces, an
// optional sign, digits with at most one decimal separator (together at least one
// character), an optional exponent ("E" or "e", optional sign, digits read only while the
// exponent is below 500), spaces. Throws EConvertError
// "'<text>' is not a valid floating point value" for anything else, and for a value
// beyond the extended range.
long double TextToDecimal(std::string_view text, char decimalSeparator);

// Converts a teeth entry: leading spaces, then a signed decimal integer within 32 bits, or
// an unsigned hexadecimal one ("$", "x", "X", "0x" or "0X" and at most eight significant
// digits, read as a 32-bit pattern). Throws EConvertError
// "'<text>' is not a valid integer value" for anything else.
std::int32_t TextToInteger(std::string_view text);

// The general number format with 15 significant digits: fixed notation for
// 0.0001 <= |value| < 1E15, otherwise exponent notation ("1.234E-5", "1E20"); "inf",
// "-inf" or "nan" for a value that is not finite.
std::string GeneralText(long double value, char decimalSeparator);

// `value` with `places` digits after ".", for the lengths and lead errors of checks and
// charts; from 1E15 on, a magnitude no lathe has, GeneralText's exponent form instead of
// hundreds of digits.
std::string FixedPlacesText(double value, int places);

// A value or error as a result line shows it: at most five characters of its general text,
// cut without rounding, except where the cut would misstate its magnitude: a value below
// 0.0001 shows "0.000" ("-0.00" when negative), a longer integer part is shown whole, and
// a value of 1E15 or more shows its whole general text, one that is not finite "inf",
// "-inf" or "nan".
std::string ValueText5(long double value, char decimalSeparator);

}  // namespace kestrova
