#include "calc/number_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kestrova {
namespace {

std::string_view NonFinite(long double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

int Clamped(int places) {
  return std::clamp(places, 0, NumberWriter::kMaxPlaces);
}

}  // namespace

std::string_view NumberWriter::Fixed(double value, int places) {
  if (!std::isfinite(value)) return NonFinite(value);
  const char* const end = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value,
                                        std::chars_format::fixed, Clamped(places))
                              .ptr;
  return {buffer_.data(), static_cast<std::size_t>(end - buffer_.data())};
}

std::string_view NumberWriter::Scientific(long double value, int places) {
  if (!std::isfinite(value)) return NonFinite(value);
  const char* const end = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value,
                                        std::chars_format::scientific, Clamped(places))
                              .ptr;
  return {buffer_.data(), static_cast<std::size_t>(end - buffer_.data())};
}

std::string_view NumberWriter::Shortest(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const char* const end = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value).ptr;
  return {buffer_.data(), static_cast<std::size_t>(end - buffer_.data())};
}

std::string_view NumberWriter::Integer(std::int64_t value) {
  const char* const end = std::to_chars(buffer_.data(), buffer_.data() + buffer_.size(), value).ptr;
  return {buffer_.data(), static_cast<std::size_t>(end - buffer_.data())};
}

std::string FixedText(double value, int places) {
  NumberWriter writer;
  return std::string(writer.Fixed(value, places));
}

std::string ShortestText(double value) {
  NumberWriter writer;
  return std::string(writer.Shortest(value));
}

}  // namespace kestrova
