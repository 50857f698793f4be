/*
 * Holds the fixed wording of four explanations as arrays of string views, one entry per displayed
 * line. The views point at string literals, which last for the whole program, so nothing needs
 * freeing. The included header's extern declarations give these const arrays external linkage;
 * without them each would be private to this file.
 */
#include "ui/texts.h"

#include "maker_addresses.h"

namespace kestrova {

// The size must match the header. Too many entries fail to compile, while too few leave empty
// views at the end.
const std::array<std::string_view, 12> kHelpText = {
    "Data for inch threads must be entered as TPI (turns per inch).",
    "Data for Metric threads must be entered in mm pitch.",
    "All boxes must be filled except tick and button boxes, enter 0 for gears not used.",
    "Double click max error % for an explanation of allowable pitch error.",
    "Double click on Kludge factor too see an explanation of kludge factor.",
    "You can calculate TPI or Metric threads from either type of leadscrew.",
    "Simple geartrains have driver on primary shaft and driven on leadscew,",
    "with idler gears in between.",
    " ",
    "To print results highlight & right click to copy then paste to another application.",
    " ",
    "Open the file GEARTRAIN.BMP to see a typical geartrain layout,",
};

// The contact macros must expand to string literals, because they are joined to the neighbouring
// text at compile time.
const std::array<std::string_view, 6> kAboutText = {
    "Kestrova screw-cutting gear calculator",
    " ",
    "For further information or assistance contact " KESTROVA_CONTACT_EMAIL,
    " ",
    "For revised versions download from " KESTROVA_WEBSITE,
    " ",
};

// By the ratio below, a spindle at 100 rpm with the first driver at 50 gives a factor of 2.
const std::array<std::string_view, 4> kKludgeFactorText = {
    "On most lathes this factor will be 1, only enter an adjustment (kludge factor)",
    "if your first driver gear does not run at spindle speed.",
    "Kludge factor = Spindle speed / first driver gear speed",
    "or KF = Actual TPI produced / TPI calculated by programme",
};

// Clearance scales with nut length: 2% over the same 10mm nut needs 0.2mm.
const std::array<std::string_view, 8> kMaxErrorText = {
    "The max error % is the allowable pitch error that you choose.",
    "If you do not have a perfect match acceptable threads may be produced by",
    "accepting a small pitch error. Avoid an error of greater than 2% however this",
    "is dependant on the length of the nut and the clearance of the thread.",
    "A short nut is unlikely to cause a problem where a long close fitting nut is sure to.",
    "",
    "Example: Turn a rod with a pitch error of 1% to fit a 10mm long nut of perfect pitch",
    "The thread side clearance required is 10 X 1/100 = 0.1mm",
};

}  // namespace kestrova
