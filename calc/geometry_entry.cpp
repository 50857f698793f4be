#include "calc/geometry_entry.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace kestrova {
namespace {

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

}  // namespace

std::string ReadGeometryLength(std::string_view name, const std::string& text, double& value) {
  return ReadAboveZero(name, text, "mm", value);
}

std::string ReadDiametralPitch(std::string_view name, const std::string& text, double& value) {
  return ReadAboveZero(name, text, "teeth per inch of pitch diameter", value);
}

std::string ReadLargestGear(std::string_view name, const std::string& text, int& value) {
  return ReadTeeth(name, text, 1, value);
}

std::string ReadSmallestGear(std::string_view name, const std::string& text, int& value) {
  return ReadTeeth(name, text, 0, value);
}

std::string GeometryNumberText(double value) {
  char digits[32];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return {digits, static_cast<std::size_t>(end - digits)};
}

}  // namespace kestrova
