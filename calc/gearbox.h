#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/exact_ratio.h"

namespace kestrova {

// One lever of a quick-change gearbox: its positions, and for each the ratio it multiplies
// the box's by, the leadscrew's turns for one turn of the box's input gear.
struct GearboxLever {
  std::string name;
  std::vector<std::string> positions;
  std::vector<ExactRatio> ratios;  // one per position

  friend bool operator==(const GearboxLever&, const GearboxLever&) = default;
};

// The box between the banjo's last gear and the leadscrew, the drive's last stage before
// the leadscrew: its ratio is the product of its levers'. A lathe without a box has no
// levers, and one setting of ratio 1.
struct Gearbox {
  std::vector<GearboxLever> levers;

  friend bool operator==(const Gearbox&, const Gearbox&) = default;
};

// A box has at most this many positions over all its levers, and at most this many
// settings, so that a chart tries every setting for every row.
inline constexpr std::size_t kMostGearboxPositions = 64;
inline constexpr std::size_t kMostGearboxSettings = 4096;

// Why a box cannot be used, none when it can: a lever without a name or positions,
// positions and ratios of different lengths, a position named twice on one lever, a
// lever named twice, more positions or settings than the bounds, or a setting whose ratio
// cannot be held.
std::optional<std::string> GearboxFault(const Gearbox& box);

// The levers' positions in one setting, one index per lever in the box's order.
using LeverPositions = std::vector<std::uint8_t>;

struct GearboxSetting {
  LeverPositions positions;
  ExactRatio ratio;
};

// Every setting of a box without a fault, the first lever's positions changing slowest,
// each in its order; a box without levers has the one setting of ratio 1.
std::vector<GearboxSetting> GearboxSettings(const Gearbox& box);

// "B 5": the positions' names, one per lever, separated by a space; empty without levers.
std::string PositionsText(const Gearbox& box, const LeverPositions& positions);

// The positions "B 5" names, one per lever, separated by spaces; none where the count of
// names is not the count of levers or a name is no position of its lever.
std::optional<LeverPositions> ReadPositions(const Gearbox& box, std::string_view text);

// The box's ratio in a setting of a box without a fault: the product of its levers'.
ExactRatio SettingRatio(const Gearbox& box, const LeverPositions& positions);

// The levers that stand differently in two settings.
std::size_t LeverMoves(const LeverPositions& from, const LeverPositions& to);

// The lead in TPI the change gears drive through the box, as the window reads a
// leadscrew: the lead TPI over the box's ratio, with a 64-bit significand, stored as a
// double. Ratio 1 leaves the lead exactly as it is.
double BoxedLeadTpi(double leadTpi, ExactRatio boxRatio);

}  // namespace kestrova
