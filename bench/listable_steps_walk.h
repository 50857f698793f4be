#pragma once

#include "calc/calc_inputs.h"
#include "calc/train_lister.h"

namespace kestrova::bench {

// The walk the pair search replaced: all 24^4 steps with a cheap test of the teeth
// products to skip the unlistable ones. Kept only to measure the pair search against in
// the same run.
void SearchListableSteps(const CalcInputs& inputs, TrainLister& lister);

}  // namespace kestrova::bench
