#pragma once

#include <array>
#include <string_view>

#include "calc/calc_inputs.h"

namespace kestrova {

// The entries every start of the tool shows, shared by the window and the command line.
inline constexpr std::string_view kInitialLeadscrew = "8";
inline constexpr std::string_view kInitialRequired = "12";
inline constexpr std::string_view kInitialMaxError = "1";
inline constexpr std::string_view kInitialKludge = "1";
inline constexpr std::array<std::string_view, kGearCount> kInitialGears = {
    "32", "36", "44", "48", "50", "60", "80", "80", "32", "0", "0", "0",
    "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0", "0", "0"};

}  // namespace kestrova
