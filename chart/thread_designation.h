#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/thread_catalogue.h"

namespace kestrova::chart {

// A designation read against the catalogue: the threads it names, or, when it names a known
// size at a pitch the size's standard does not list, what the standard lists instead.
struct DesignationReading {
  std::vector<CatalogueMatch> matches;
  std::string refusal;  // "M12 has pitches 1.75, 1.5, 1.25, 1"; empty when matched
};

// Reads a designation as the shop writes it, in any case: a catalogue name ("M12x1.5",
// "1/4-20 UNC", "G1/2"); a metric size with any pitch ISO 261 lists for it ("M12x1.75",
// "M14x1.25"); an inch size with its threads per inch, its series or both ("1/4-20",
// "10-32", "1/4 UNC", "1/4-20UNC", "1/2-12 BSW"), a number size with or without its "#".
// Neither matches nor a refusal when the text is no designation of a catalogue size.
DesignationReading ReadDesignation(std::string_view text);

}  // namespace kestrova::chart
