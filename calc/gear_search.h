#pragma once

#include <string>
#include <string_view>

#include "calc/calc_inputs.h"
#include "calc/calc_window.h"

namespace kestrova {

// Appends one line per accepted compound or simple train, in loop order, then the closing
// advice lines. Throws an EMathError where the arithmetic faults; lines already appended
// stay.
void SearchGearTrains(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator);

// One press of "Press to calculate": ReadCalcInputs, then SearchGearTrains.
void RunCalculation(CalcWindow& window, char decimalSeparator);

}  // namespace kestrova
