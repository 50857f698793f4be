#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/shaft_setup.h"

namespace kestrova::chart {

// The six places a change of gears is counted on, as bits of a set, in the order they are
// named. A simple train's idler stands in middle-in; the second middle stud's two places
// hold gears only in a train of three pairs.
inline constexpr unsigned kStudPlace = 1;
inline constexpr unsigned kMiddleInPlace = 2;
inline constexpr unsigned kMiddleOutPlace = 4;
inline constexpr unsigned kMiddle2InPlace = 8;
inline constexpr unsigned kMiddle2OutPlace = 16;
inline constexpr unsigned kLeadscrewPlace = 32;
inline constexpr int kPlaceCount = 6;
using PlaceSet = unsigned;

// Teeth by place, 0 where a place is empty. An idler whose teeth are not chosen (a chart
// without geometry) is kUnnamedIdler: one idler stays on from a simple train to the next.
// A simple train runs in the stud gear's plane, where a compound train's leadscrew gear
// runs in the middle-out gear's: its leadscrew teeth are negated, so that a leadscrew gear
// kept from one kind of train to the other, which moves plane with its spacer, counts as a
// change. A three-pair train's leadscrew gear runs in the stud gear's plane too.
inline constexpr std::int32_t kUnnamedIdler = -1;
using PlaceTeeth = std::array<std::int32_t, kPlaceCount>;
PlaceTeeth TeethByPlace(const ShaftSetup& setup);

// The places whose gear is taken off or put on from one set-up to the next.
PlaceSet ChangedPlaces(const PlaceTeeth& previous, const PlaceTeeth& next);
PlaceSet ChangedPlaces(const ShaftSetup& previous, const ShaftSetup& next);
// The places a first set-up fills.
PlaceSet FilledPlaces(const ShaftSetup& setup);

int PlaceCount(PlaceSet places);

// "stud", "middle-in", "middle-out", "middle2-in", "middle2-out", "leadscrew", for the
// places in the set.
std::vector<std::string> PlaceNameList(PlaceSet places);
// The same names separated by spaces; "" for none.
std::string PlaceNames(PlaceSet places);
// Their initials for a narrow column, "S Mi Mo M2i M2o L"; PlaceInitialsLegend spells them
// out.
std::string PlaceInitials(PlaceSet places);
// "S stud, Mi middle-in, Mo middle-out, L leadscrew", with the second middle stud's places
// where `threePairs`.
std::string PlaceInitialsLegend(bool threePairs);

}  // namespace kestrova::chart
