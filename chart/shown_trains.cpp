#include "chart/shown_trains.h"

namespace kestrova::chart {

std::optional<std::string> TooManyShownTrains(std::size_t rows, std::size_t alternatives) {
  // Divided rather than multiplied, so that no count overflows.
  if (alternatives < kMostShownTrains && rows <= kMostShownTrains / (alternatives + 1)) {
    return std::nullopt;
  }
  return "Too many trains to show: " + std::to_string(rows) + " rows x (1 + " +
         std::to_string(alternatives) + " alternatives) is more than " +
         std::to_string(kMostShownTrains) + " trains; ask for fewer threads or alternatives";
}

}  // namespace kestrova::chart
