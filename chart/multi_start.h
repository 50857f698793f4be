#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/chart_rows.h"
#include "chart/thread_list.h"

namespace kestrova::chart {

// The most starts a thread may have: beyond any worm or lead screw cut on a lathe.
inline constexpr int kMaxStarts = 100;

// An ISO 2904 designation of a multi-start trapezoidal thread, "Tr16x8(P4)" in any case:
// diameter, lead and pitch in mm. None for any other text; throws ThreadListError naming
// `item` when the lead is not a whole number of pitches, or makes more than kMaxStarts.
std::optional<WantedThread> ReadMultiStart(std::string_view item, std::string_view text);

// The lead of `starts` starts of the pitch, as a plain decimal text: "1.25" × 3 = "3.75".
std::string LeadText(std::string_view pitch, int starts);

// The row's lead in mm as a plain decimal, "8"; and with its starts, "8 mm, 2 starts", or
// "" for a single start.
std::string LeadMillimetres(const ChartRow& row, char decimalSeparator);
std::string LeadLabel(const ChartRow& row, char decimalSeparator);

// How to index to the next start, as IndexingText says it: the stud gear's teeth, or the
// compound's advance in mm; kNone for a single start.
struct Indexing {
  enum Way { kNone, kStudTeeth, kCompoundMm };
  Way way = kNone;
  std::string amount;
};
Indexing IndexTo(const ChartRow& row, std::int32_t stud, std::string_view kludgeText,
                 char decimalSeparator);

// How to index the tool to the next start of the row's thread, for a set-up with `stud`
// teeth on the stud: "stud K teeth" when the stud gear turned by K whole teeth turns the
// spindle by 1/N turn (K = stud / (N × kludge factor)), else "compound P mm", the pitch the
// compound advances when set parallel to the axis. Empty for a single start.
std::string IndexingText(const ChartRow& row, std::int32_t stud, std::string_view kludgeText,
                         char decimalSeparator);

}  // namespace kestrova::chart
