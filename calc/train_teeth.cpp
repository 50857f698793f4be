#include "calc/train_teeth.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kestrova {

std::optional<std::vector<int>> ReadTrainTeeth(std::string_view text, int mostPairs) {
  std::vector<int> teeth;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + comma, value);
    if (error != std::errc() || end != text.data() + comma || value < 2 ||
        value > kMostTrainTeeth) {
      return std::nullopt;
    }
    teeth.push_back(value);
    if (comma == text.size()) break;
    start = comma + 1;
  }
  // A driven and a driver gear to each pair.
  if (teeth.size() % 2 != 0 || teeth.size() / 2 > static_cast<std::size_t>(mostPairs)) {
    return std::nullopt;
  }
  return teeth;
}

ExactRatio TrainRatio(const std::vector<int>& teeth) {
  const auto count = [&teeth](std::size_t n) { return static_cast<std::uint64_t>(teeth.at(n)); };
  // Two counts of at most kMostTrainTeeth multiply well within 64 bits.
  if (teeth.size() == 2) return *Multiplied(ExactRatio{}, count(0), count(1));
  if (teeth.size() == 4) return *Multiplied(ExactRatio{}, count(0) * count(1), count(2) * count(3));
  // Three counts of at most kMostTrainTeeth, 1E15, still do.
  return *Multiplied(ExactRatio{}, count(0) * count(1) * count(2), count(3) * count(4) * count(5));
}

}  // namespace kestrova
