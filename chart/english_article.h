#pragma once

#include <cstdint>

namespace kestrova::chart {

// "a" or "an" before a whole number written in digits, by how it is read aloud: "an" before
// eight, eleven and eighteen, "an 18-tooth gear", "a 20-tooth gear".
const char* IndefiniteArticle(std::uint64_t number);

}  // namespace kestrova::chart
