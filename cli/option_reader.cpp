/*
 * Steps through the arguments one option at a time and splits gear lists at their commas. Next
 * must come before Value or Flag, which work on the argument it reached; a separate value is
 * consumed, so Value is called once per option.
 */
#include "cli/option_reader.h"

#include "calc/calc_inputs.h"

namespace kestrova {

bool OptionReader::Next() {
  if (next_ >= arguments_.size()) return false;
  current_ = next_++;
  const std::string& argument = arguments_[current_];
  const std::size_t equals = argument.find('=');
  name_ = argument.substr(0, equals);
  // Without the leading "--", "a=b" still yields the name "a" but no inline value.
  inlineValue_ = equals != std::string::npos && argument.starts_with("--");
  return true;
}

std::string OptionReader::Value() {
  const std::string& argument = arguments_[current_];
  if (inlineValue_) return argument.substr(argument.find('=') + 1);
  if (next_ >= arguments_.size()) throw UsageError{name_ + " needs a value"};
  return arguments_[next_++];
}

void OptionReader::Flag() const {
  if (inlineValue_) throw UsageError{name_ + " takes no value"};
}

std::vector<std::string> SplitGearList(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma = list.find(','); comma != std::string_view::npos;
       comma = list.find(',', start)) {
    items.emplace_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  // The rest after the last comma counts too, so "20,,40" gives three items.
  items.emplace_back(list.substr(start));
  if (items.size() > static_cast<std::size_t>(kGearCount)) {
    throw UsageError{"--gears names more than 24 gears"};
  }
  return items;
}

}  // namespace kestrova
