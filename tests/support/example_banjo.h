#pragma once

#include "calc/geometry.h"

namespace kestrova::testing {

// The banjo of the example machine file, doc/examples/lathe.toml.
inline constexpr Geometry kExampleBanjo{.module = 1.5,
                                        .studToLeadscrew = 110,
                                        .reachMin = 50,
                                        .reachMax = 130,
                                        .studKeepOut = 12,
                                        .leadscrewKeepOut = 14,
                                        .largestGear = 127};

}  // namespace kestrova::testing
