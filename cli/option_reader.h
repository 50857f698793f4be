#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A malformed command line, and why.
struct UsageError {
  std::string reason;
};

// Walks a GNU-style command line: "--name=TEXT" or "--name TEXT" for an option with a
// value, "--name" for a flag. Throws UsageError for a missing or unwanted value.
class OptionReader {
 public:
  explicit OptionReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  // Moves to the next argument; false when none is left.
  bool Next();
  // The argument as given, and its name: the part before any "=".
  const std::string& Argument() const { return arguments_[current_]; }
  const std::string& Name() const { return name_; }
  // The value: the text after "=", or else the next argument, taken whole even when it is
  // empty or starts with "-".
  std::string Value();
  // For a flag; rejects "--name=TEXT".
  void Flag() const;
  bool HasInlineValue() const { return inlineValue_; }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t current_ = 0;
  std::size_t next_ = 0;
  std::string name_;
  bool inlineValue_ = false;
};

// The items of a --gears list, at most 24; an empty item stands for an empty box.
std::vector<std::string> SplitGearList(std::string_view list);

}  // namespace kestrova
