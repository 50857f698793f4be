/*
 * Runs one calculation from the window's entries to its result lines, choosing the search by
 * whether the arithmetic can fault.
 */
#include "calc/gear_search.h"

#include "calc/search_steps.h"
#include "calc/train_arithmetic.h"
#include "calc/train_lister.h"

namespace kestrova {

void SearchGearTrains(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator) {
  TrainLister lister(inputs, results, decimalSeparator);
  if (TrainsCannotFault(inputs.lathe.leadTpi, inputs.thread.tpi, inputs.lathe.teeth)) {
    SearchNearbySteps(inputs, lister);
  } else {
    SearchEveryStep(inputs, lister);
  }
  // Reached only without a fault: an exception skips the closing lines.
  lister.ListClosingLines();
}

void RunCalculation(CalcWindow& window, char decimalSeparator) {
  SearchGearTrains(ReadCalcInputs(window, decimalSeparator), window, decimalSeparator);
}

}  // namespace kestrova
