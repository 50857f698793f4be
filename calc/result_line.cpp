#include "calc/result_line.h"

#include <algorithm>

namespace kestrova {

ResultLine::ResultLine(std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    const std::size_t taken = std::min(piece.size(), text_.size() - length_);
    std::copy_n(piece.begin(), taken, text_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += taken;
  }
}

}  // namespace kestrova
