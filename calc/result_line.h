#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace kestrova {

inline constexpr std::size_t kResultLineLength = 80;

// The pieces joined in order and cut to their first 80 characters, kept without a heap
// allocation: a search may list hundreds of thousands of lines. Inline, so that the
// fixed pieces are copied by their known lengths.
class ResultLine {
 public:
  explicit ResultLine(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      const std::size_t taken = std::min(piece.size(), text_.size() - length_);
      std::copy_n(piece.begin(), taken, text_.begin() + static_cast<std::ptrdiff_t>(length_));
      length_ += taken;
    }
  }
  operator std::string_view() const { return {text_.data(), length_}; }

 private:
  std::array<char, kResultLineLength> text_;
  std::size_t length_ = 0;
};

}  // namespace kestrova
