#pragma once

#include "calc/calc_inputs.h"
#include "calc/train_lister.h"

namespace kestrova {

// The two walks over the 24^4 steps of a search. Both list the same lines in the same
// order; the second skips every step that cannot list a train, and may be used only when
// SearchCannotFault holds.
void SearchEveryStep(const CalcInputs& inputs, TrainLister& lister);
void SearchListableSteps(const CalcInputs& inputs, TrainLister& lister);

// True when no step of the search can fault: the required thread is not 0 and no thread
// or error of any arrangement, empty slots and repeated indexes included, can overflow.
bool SearchCannotFault(const CalcInputs& inputs);

}  // namespace kestrova
