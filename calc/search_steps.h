#pragma once

#include "calc/calc_inputs.h"
#include "calc/train_lister.h"

namespace kestrova {

// The two walks over the 24^4 steps of a search. Both list the same lines in the same
// order, with the same faults. The first computes every step; the second visits only the
// steps whose trains can be listed, and may be used only when TrainsCannotFault holds.
void SearchEveryStep(const CalcInputs& inputs, TrainLister& lister);
void SearchNearbySteps(const CalcInputs& inputs, TrainLister& lister);

}  // namespace kestrova
