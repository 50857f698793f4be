#include "chart/english_article.h"

namespace kestrova::chart {

const char* IndefiniteArticle(std::uint64_t number) {
  // A number is read from its leading group of three digits: 18 500 is "eighteen thousand…".
  while (number >= 1000) number /= 1000;
  if (number == 11 || number == 18) return "an";
  while (number >= 10) number /= 10;
  return number == 8 ? "an" : "a";
}

}  // namespace kestrova::chart
