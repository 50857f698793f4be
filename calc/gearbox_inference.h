#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/exact_ratio.h"
#include "calc/gearbox.h"

namespace kestrova {

// The lead the change gears drive, in TPI, exactly: the leadscrew's TPI (25.4 over its
// pitch for a metric one) times the kludge factor, each a plain decimal text with "." or
// ",". None for any other text, 0, or a lead too large to hold.
std::optional<ExactRatio> ExactLeadTpi(std::string_view leadscrew, bool metricLeadscrew,
                                       std::string_view kludge);

// One row of a gearbox's plate, exactly: the thread it cuts, the banjo's train and the
// levers' positions.
struct PlateRow {
  ExactRatio threadTpi;                // the lead cut, in threads per inch
  ExactRatio train;                    // A·B/(C·D), or A/D
  std::vector<std::string> positions;  // one per lever, in the levers' order
};

// The box a plate shows. A plate shows only products of the levers' ratios, so one
// position of every lever but the first is taken at ratio 1 and the first lever carries
// the rest.
struct InferredGearbox {
  Gearbox box;
  // For each lever after the first, the index of its position taken at ratio 1.
  std::vector<std::size_t> fixedAtOne;
};

// Why a plate gives no box: the row at fault, an index into the rows, where one is.
struct GearboxInferenceError {
  std::optional<std::size_t> row;
  std::string reason;
};

// Works out each position's ratio from the rows, exactly, with the leadscrew's TPI times
// the kludge factor as `leadTpi`. `levers` names the levers and their positions (their
// ratios are not read); when empty, the levers are "lever1", "lever2"… in the rows' order,
// each with the positions the rows name, numbers in numeric order. A row whose one unknown
// position the others leave fixes it, until none does. Throws GearboxInferenceError for a
// row that names no position of its lever, a row that contradicts the others (with the
// thread the others make it cut), a position on no row or one the rows leave free, figures
// too large to hold, or a box GearboxFault refuses.
InferredGearbox InferGearbox(const std::vector<PlateRow>& rows, ExactRatio leadTpi,
                             std::vector<GearboxLever> levers = {});

// The thread a setting cuts: the lead × the train / the box's ratio; none when too large
// to hold.
std::optional<ExactRatio> ThreadCut(ExactRatio leadTpi, ExactRatio train, ExactRatio box);

// "12.5 TPI (pitch 2.032 mm)", to four places.
std::string ThreadCutText(ExactRatio tpi);

}  // namespace kestrova
