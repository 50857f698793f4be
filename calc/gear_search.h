#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/calc_inputs.h"
#include "calc/calc_window.h"

namespace kestrova {

// Equal for every arrangement of the same four teeth counts; 32-bit wrap-around.
std::int32_t TrainSignature(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

// Appends one line per accepted compound or simple train, in loop order, then the closing
// advice lines. Throws an EMathError where the arithmetic faults; lines already appended
// stay.
void SearchGearTrains(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator);

// One press of "Press to calculate": ReadCalcInputs, then SearchGearTrains.
void RunCalculation(CalcWindow& window, char decimalSeparator);

}  // namespace kestrova
