#include "result_line.h"

namespace kestrova {

std::string ResultLine(std::initializer_list<std::string_view> pieces) {
  std::string line;
  for (const std::string_view piece : pieces) line += piece;
  if (line.size() > kResultLineLength) line.resize(kResultLineLength);
  return line;
}

}  // namespace kestrova
