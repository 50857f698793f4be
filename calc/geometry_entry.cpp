#include "calc/geometry_entry.h"

#include <charconv>
#include <cmath>

#include "calc/geometry_fields.h"
#include "calc/number_writer.h"

namespace kestrova {

std::string ReadAboveZero(std::string_view name, const std::string& text, std::string_view unit,
                          double& value) {
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(read) ||
      read <= 0) {
    return std::string(name) + " takes a number of " + std::string(unit) + " above 0, not '" +
           text + "'";
  }
  value = read;
  return "";
}

std::string ReadTeeth(std::string_view name, const std::string& text, int least, int& value) {
  int read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || end != text.data() + text.size() || read < least ||
      read > kMaxLargestGear) {
    return std::string(name) + " takes a whole number of teeth from " + std::to_string(least) +
           " to " + std::to_string(kMaxLargestGear) + ", not '" + text + "'";
  }
  value = read;
  return "";
}

std::string ReadDiametralPitch(std::string_view name, const std::string& text, double& value) {
  double read = 0;
  std::string fault = ReadAboveZero(name, text, kDiametralPitchField.unit, read);
  if (!fault.empty()) return fault;
  if (!std::isfinite(ModuleOfDiametralPitch(read))) {
    return std::string(name) + " '" + text + "' is so small that its module, 25.4 / DP, is " +
           "beyond any number";
  }
  value = read;
  return "";
}

double ModuleOfDiametralPitch(double diametralPitch) {
  constexpr double kMillimetresPerInch = 25.4;
  return kMillimetresPerInch / diametralPitch;
}

std::string GeometryNumberText(double value) {
  return ShortestText(value);
}

}  // namespace kestrova
