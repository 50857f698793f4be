#include "ui/lathe/gearbox_reading.h"

#include <sstream>

namespace kestrova::lathe {

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

}  // namespace

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

GearboxReading ReadGearboxEntries(const std::vector<LeverTexts>& rows) {
  Gearbox box;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const LeverTexts& texts = rows[row];
    const std::vector<std::string> name = Words(texts.name);
    const std::vector<std::string> positions = Words(texts.positions);
    const std::vector<std::string> ratios = Words(texts.ratios);
    if (name.empty() && positions.empty() && ratios.empty()) continue;
    const auto at = static_cast<int>(row);
    GearboxLever lever{.name = Joined(name), .positions = positions, .ratios = {}};
    for (const std::string& text : ratios) {
      const auto ratio = ExactRatioText(text);
      if (!ratio) {
        return {std::nullopt, at, kLeverRatiosColumn,
                "Gearbox: a ratio must be above 0, as a/b or a decimal with \".\" such as 0.5, "
                "not \"" +
                    text + "\""};
      }
      lever.ratios.push_back(*ratio);
    }
    box.levers.push_back(std::move(lever));
    // The box up to this lever: the first lever at fault is the one to mark.
    if (const auto fault = GearboxFault(box)) {
      return {std::nullopt, at, -1, "Gearbox: " + *fault};
    }
  }
  return {box, -1, -1, {}};
}

std::vector<LeverTexts> GearboxEntriesOf(const Gearbox& box) {
  std::vector<LeverTexts> rows;
  for (const GearboxLever& lever : box.levers) {
    std::vector<std::string> ratios;
    for (const ExactRatio ratio : lever.ratios) {
      ratios.push_back(ratio.denominator == 1 ? std::to_string(ratio.numerator) : RatioText(ratio));
    }
    rows.push_back({lever.name, Joined(lever.positions), Joined(ratios)});
  }
  return rows;
}

}  // namespace kestrova::lathe
