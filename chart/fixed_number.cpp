#include "chart/fixed_number.h"

#include "calc/number_writer.h"

namespace kestrova::chart {

std::string FixedNumber(double value, int decimals) {
  return FixedText(value, decimals);
}

}  // namespace kestrova::chart
