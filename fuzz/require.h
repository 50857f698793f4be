#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrova::fuzz {

// A property that fails is a finding: say which, and let libFuzzer keep the input.
inline void Require(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()),
               property.data());
  std::abort();
}

}  // namespace kestrova::fuzz
