#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "calc/exact_ratio.h"

namespace kestrova {

// Beyond any gear, and well inside what the arithmetic holds.
inline constexpr int kMostTrainTeeth = 100000;

// A train as written "A,B,C,D", or "A,D" for a simple one, or where `mostPairs` is 3 also
// "A,B,E,C,D,F": whole numbers of teeth from 2 to kMostTrainTeeth. None for any other text.
std::optional<std::vector<int>> ReadTrainTeeth(std::string_view text, int mostPairs = 2);

// The train's exact ratio of thread cut to lead: A·B/(C·D), or A/D for a simple train, or
// A·B·E/(C·D·F) for three pairs.
ExactRatio TrainRatio(const std::vector<int>& teeth);

}  // namespace kestrova
