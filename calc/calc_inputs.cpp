#include "calc/calc_inputs.h"

namespace kestrova {

CalcInputs ReadCalcInputs(CalcWindow& window, char decimalSeparator) {
  CalcInputs inputs;
  // From the leadscrew on, a failure leaves the results area empty.
  inputs.lathe = ReadLathe(window, decimalSeparator, &inputs.thread, [&window] { window.Clear(); });
  inputs.unitLabel = inputs.thread.metric ? kMetricUnitLabel : kInchUnitLabel;
  return inputs;
}

}  // namespace kestrova
