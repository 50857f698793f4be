#include "chart/fixed_number.h"

#include "calc/number_text.h"

namespace kestrova::chart {

std::string FixedNumber(double value, int decimals) {
  // From 1E15 on, a length no lathe has, the exponent form rather than hundreds of digits.
  return FixedPlacesText(value, decimals);
}

}  // namespace kestrova::chart
