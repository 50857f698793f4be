#pragma once

#include <array>
#include <string_view>

namespace kestrova {

// The four explanations shown in the results area, one entry per line, appended exactly
// as they stand (separator lines hold one space).
extern const std::array<std::string_view, 12> kHelpText;
extern const std::array<std::string_view, 6> kAboutText;
extern const std::array<std::string_view, 4> kKludgeFactorText;
extern const std::array<std::string_view, 8> kMaxErrorText;

}  // namespace kestrova
