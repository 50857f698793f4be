#include "gearset/gearbox_toml.h"

#include <toml++/toml.h>

#include <algorithm>
#include <sstream>

namespace kestrova {
namespace {

// A lever's line is split before its ratios beyond this width.
constexpr std::size_t kLineWidth = 100;

// toml++'s quoting and escapes, as the machine file's writer uses.
std::string Quoted(const std::string& text) {
  std::ostringstream quoted;
  quoted << toml::toml_formatter{toml::value<std::string>(text), toml::format_flags::none};
  return quoted.str();
}

std::string RatioEntry(ExactRatio ratio) {
  if (ratio.denominator == 1) return std::to_string(ratio.numerator);
  return RatioText(ratio);
}

std::string QuotedList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (const std::string& text : texts) list += (list.size() > 1 ? ", " : "") + Quoted(text);
  return list + "]";
}

}  // namespace

std::string GearboxTable(const Gearbox& box, const std::vector<std::string>& notes) {
  std::string table =
      "[gearbox]\n"
      "# The box between the banjo's last gear and the leadscrew. Each lever multiplies the "
      "box's ratio;\n"
      "# a ratio is the leadscrew's turns for one turn of the box's input gear, as \"a/b\" or a "
      "decimal.\n";
  for (const std::string& note : notes) table += "# " + note + "\n";
  std::size_t nameWidth = 0;
  for (const GearboxLever& lever : box.levers) {
    nameWidth = std::max(nameWidth, Quoted(lever.name).size());
  }
  table += "levers = [\n";
  for (const GearboxLever& lever : box.levers) {
    std::vector<std::string> ratios;
    for (const ExactRatio& ratio : lever.ratios) ratios.push_back(RatioEntry(ratio));
    std::string name = Quoted(lever.name) + ",";
    name.resize(nameWidth + 2, ' ');
    const std::string head =
        "  { name = " + name + "positions = " + QuotedList(lever.positions) + ",";
    const std::string tail = "ratios = " + QuotedList(ratios) + " },\n";
    // The line's width without its newline, and the space between.
    table += head;
    table += head.size() + tail.size() > kLineWidth ? "\n    " : " ";
    table += tail;
  }
  return table + "]\n";
}

}  // namespace kestrova
