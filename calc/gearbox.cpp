/*
 * Checks a gearbox description, lists its lever settings with their exact ratios, and converts
 * settings to and from text. A setting is one position index per lever, in the order of the box's
 * levers, and its ratio is the product of the ratios at those positions. GearboxFault comes first:
 * the other functions index positions and ratios alike and count on its limits.
 */
#include "calc/gearbox.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "calc/extended_arithmetic.h"

namespace kestrova {

// Returns the first fault found, taking the levers in order, or nothing for a usable box. A box
// without levers passes.
std::optional<std::string> GearboxFault(const Gearbox& box) {
  std::size_t positions = 0;
  std::size_t settings = 1;
  std::set<std::string> names;
  for (const GearboxLever& lever : box.levers) {
    if (lever.name.empty()) return "a lever needs a name";
    if (!names.insert(lever.name).second) return "the lever \"" + lever.name + "\" is named twice";
    if (lever.positions.empty()) return "the lever \"" + lever.name + "\" has no positions";
    if (lever.positions.size() != lever.ratios.size()) {
      return "the lever \"" + lever.name + "\" has " + std::to_string(lever.positions.size()) +
             " positions and " + std::to_string(lever.ratios.size()) + " ratios";
    }
    std::set<std::string> seen;
    for (const std::string& position : lever.positions) {
      if (position.empty() || position.find(' ') != std::string::npos) {
        return "the lever \"" + lever.name + "\" has a position that is empty or holds a space";
      }
      // ReadPositions takes the first matching name, so a repeated one could never be read back as
      // the later position.
      if (!seen.insert(position).second) {
        return "the lever \"" + lever.name + "\" has the position \"" + position + "\" twice";
      }
    }
    positions += lever.positions.size();
    if (positions > kMostGearboxPositions) {
      return "has more than " + std::to_string(kMostGearboxPositions) + " positions in all";
    }
    // Checked after each lever, so the product stops growing soon after it passes the limit, and
    // GearboxSettings below is never asked to list an oversized box.
    settings *= lever.positions.size();
    if (settings > kMostGearboxSettings) {
      return "has more than " + std::to_string(kMostGearboxSettings) + " settings in all";
    }
  }
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    if (setting.ratio.numerator == 0) {
      return "the setting " + PositionsText(box, setting.positions) +
             " has a ratio too large to hold";
    }
  }
  return std::nullopt;
}

// Extends every partial setting by each position of the next lever, so the last lever changes
// fastest: two levers of two positions give 00, 01, 10, 11. A box without levers yields one empty
// setting with the ratio 1/1.
std::vector<GearboxSetting> GearboxSettings(const Gearbox& box) {
  std::vector<GearboxSetting> settings{{{}, ExactRatio{}}};
  for (const GearboxLever& lever : box.levers) {
    std::vector<GearboxSetting> longer;
    longer.reserve(settings.size() * lever.ratios.size());
    for (const GearboxSetting& setting : settings) {
      for (std::size_t p = 0; p < lever.ratios.size(); ++p) {
        GearboxSetting next = setting;
        next.positions.push_back(static_cast<std::uint8_t>(p));
        // A ratio that cannot be held is marked 0/1, which GearboxFault reports.
        const auto ratio = setting.ratio.numerator == 0
                               ? std::nullopt
                               : Multiplied(setting.ratio, lever.ratios[p]);
        next.ratio = ratio.value_or(ExactRatio{0, 1});
        longer.push_back(std::move(next));
      }
    }
    settings = std::move(longer);
  }
  return settings;
}

// Joins the names with single spaces, the form ReadPositions takes apart. An index beyond a
// lever's positions throws from at().
std::string PositionsText(const Gearbox& box, const LeverPositions& positions) {
  std::string text;
  for (std::size_t lever = 0; lever < positions.size() && lever < box.levers.size(); ++lever) {
    if (!text.empty()) text += ' ';
    text += box.levers[lever].positions.at(positions[lever]);
  }
  return text;
}

// Matches the words to the levers in order and by exact name; too many words, too few or an
// unknown one gives none. Splitting at white space is why a position's name may not hold a space.
std::optional<LeverPositions> ReadPositions(const Gearbox& box, std::string_view text) {
  std::istringstream words{std::string(text)};
  LeverPositions positions;
  std::string word;
  while (words >> word) {
    if (positions.size() == box.levers.size()) return std::nullopt;
    const std::vector<std::string>& names = box.levers[positions.size()].positions;
    const auto found = std::find(names.begin(), names.end(), word);
    if (found == names.end()) return std::nullopt;
    positions.push_back(static_cast<std::uint8_t>(found - names.begin()));
  }
  if (positions.size() != box.levers.size()) return std::nullopt;
  return positions;
}

ExactRatio SettingRatio(const Gearbox& box, const LeverPositions& positions) {
  ExactRatio ratio;
  for (std::size_t lever = 0; lever < positions.size() && lever < box.levers.size(); ++lever) {
    // GearboxFault has found every setting's product within bounds.
    ratio = Multiplied(ratio, box.levers[lever].ratios.at(positions[lever])).value_or(ExactRatio{});
  }
  return ratio;
}

// Counts the levers that stand differently, however far apart the positions are. Levers beyond the
// shorter setting are not counted.
std::size_t LeverMoves(const LeverPositions& from, const LeverPositions& to) {
  std::size_t moves = 0;
  for (std::size_t lever = 0; lever < std::min(from.size(), to.size()); ++lever) {
    moves += from[lever] != to[lever] ? 1 : 0;
  }
  return moves;
}

double BoxedLeadTpi(double leadTpi, ExactRatio boxRatio) {
  // A 1:1 ratio returns the lead untouched, so it is not even rounded again.
  if (boxRatio.numerator == boxRatio.denominator) return leadTpi;
  // Threads per inch fall as the ratio rises: 8 TPI through 2/1 gives 4. The steps stay in
  // extended precision and are rounded once, by StoreDouble, which throws EOverflow if the result
  // is too large.
  return StoreDouble(static_cast<long double>(leadTpi) *
                     static_cast<long double>(boxRatio.denominator) /
                     static_cast<long double>(boxRatio.numerator));
}

}  // namespace kestrova
