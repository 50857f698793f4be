#include "calc/result_line.h"

namespace kestrova {

std::string ResultLine(std::initializer_list<std::string_view> pieces) {
  std::size_t length = 0;
  for (const std::string_view piece : pieces) length += piece.size();
  std::string line;
  line.reserve(length);
  for (const std::string_view piece : pieces) line += piece;
  if (line.size() > kResultLineLength) line.resize(kResultLineLength);
  return line;
}

}  // namespace kestrova
