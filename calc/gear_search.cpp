#include "calc/gear_search.h"

#include "calc/search_steps.h"
#include "calc/train_lister.h"

namespace kestrova {

std::int32_t TrainSignature(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  std::uint32_t sum = 0;
  for (const std::int32_t teeth : {a, b, c, d}) {
    const std::uint32_t plusOne = static_cast<std::uint32_t>(teeth) + 1;
    sum += plusOne * plusOne;
  }
  return static_cast<std::int32_t>(sum);
}

void SearchGearTrains(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator) {
  TrainLister lister(inputs, results, decimalSeparator);
  if (SearchCannotFault(inputs)) {
    SearchListableSteps(inputs, lister);
  } else {
    SearchEveryStep(inputs, lister);
  }
  lister.ListClosingLines();
}

void RunCalculation(CalcWindow& window, char decimalSeparator) {
  SearchGearTrains(ReadCalcInputs(window, decimalSeparator), window, decimalSeparator);
}

}  // namespace kestrova
