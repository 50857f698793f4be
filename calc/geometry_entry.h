#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The most teeth a largest gear may be given: beyond any lathe, and well inside what the
// arithmetic holds.
inline constexpr int kMaxLargestGear = 100000;

// The geometry's numbers as typed after a command-line option or into kestrova-lathe's
// fields, "." for the decimal point as in the machine file. Each returns the message for a
// bad text, naming the entry ("--module takes a number of mm above 0, not '1,5'"), or ""
// when `value` has been set.
std::string ReadAboveZero(std::string_view name, const std::string& text, std::string_view unit,
                          double& value);
// A whole number of teeth from `least` to kMaxLargestGear.
std::string ReadTeeth(std::string_view name, const std::string& text, int least, int& value);
std::string ReadDiametralPitch(std::string_view name, const std::string& text, double& value);

// The module of a diametral pitch, 25.4 / DP; not finite for a pitch so small that its
// module is beyond a double, which the readers refuse.
double ModuleOfDiametralPitch(double diametralPitch);

// The shortest text of `value` that reads back as it, "." for the decimal point.
std::string GeometryNumberText(double value);

}  // namespace kestrova
