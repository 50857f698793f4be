#include "chart/train_changes.h"

#include <array>

namespace kestrova::chart {

PlaceTeeth TeethByPlace(const ShaftSetup& setup) {
  if (setup.ThreePairs()) {
    return {setup.stud,      setup.middleIn,   setup.middleOut,
            setup.middle2In, setup.middle2Out, -setup.leadscrew};
  }
  if (setup.Compound()) return {setup.stud, setup.middleIn, setup.middleOut, 0, 0, setup.leadscrew};
  return {setup.stud, setup.idler == 0 ? kUnnamedIdler : setup.idler, 0, 0, 0, -setup.leadscrew};
}

PlaceSet ChangedPlaces(const PlaceTeeth& previous, const PlaceTeeth& next) {
  PlaceSet changed = 0;
  for (std::size_t place = 0; place < previous.size(); ++place) {
    if (previous[place] != next[place]) changed |= 1u << place;
  }
  return changed;
}

PlaceSet ChangedPlaces(const ShaftSetup& previous, const ShaftSetup& next) {
  return ChangedPlaces(TeethByPlace(previous), TeethByPlace(next));
}

PlaceSet FilledPlaces(const ShaftSetup& setup) {
  return ChangedPlaces(PlaceTeeth{}, TeethByPlace(setup));
}

// The places, added up: std::popcount is a library call on the baseline x86-64 target,
// and the chart counts changes for every tied set-up.
int PlaceCount(PlaceSet places) {
  static_assert(kPlaceCount == 6);
  return static_cast<int>((places & 1) + (places >> 1 & 1) + (places >> 2 & 1) + (places >> 3 & 1) +
                          (places >> 4 & 1) + (places >> 5 & 1));
}

namespace {

struct PlaceName {
  const char* name;
  const char* initial;
};
constexpr std::array<PlaceName, kPlaceCount> kPlaceNames{{{"stud", "S"},
                                                          {"middle-in", "Mi"},
                                                          {"middle-out", "Mo"},
                                                          {"middle2-in", "M2i"},
                                                          {"middle2-out", "M2o"},
                                                          {"leadscrew", "L"}}};

std::vector<std::string> Named(PlaceSet places, const char* PlaceName::*form) {
  std::vector<std::string> names;
  for (std::size_t place = 0; place < kPlaceNames.size(); ++place) {
    if ((places & (1u << place)) != 0) names.emplace_back(kPlaceNames[place].*form);
  }
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace

std::vector<std::string> PlaceNameList(PlaceSet places) {
  return Named(places, &PlaceName::name);
}

std::string PlaceInitials(PlaceSet places) {
  return Joined(Named(places, &PlaceName::initial));
}

std::string PlaceInitialsLegend(bool threePairs) {
  std::string legend;
  for (std::size_t place = 0; place < kPlaceNames.size(); ++place) {
    const unsigned bit = 1u << place;
    if (!threePairs && (bit == kMiddle2InPlace || bit == kMiddle2OutPlace)) continue;
    legend += (legend.empty() ? "" : ", ") + std::string(kPlaceNames[place].initial) + " " +
              kPlaceNames[place].name;
  }
  return legend;
}

std::string PlaceNames(PlaceSet places) {
  return Joined(PlaceNameList(places));
}

}  // namespace kestrova::chart
