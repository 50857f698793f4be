#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrova {

inline constexpr std::size_t kResultLineLength = 80;

// The pieces joined in order and cut to their first 80 characters.
std::string ResultLine(std::initializer_list<std::string_view> pieces);

}  // namespace kestrova
