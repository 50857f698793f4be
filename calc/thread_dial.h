#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/best_trains.h"
#include "calc/exact_ratio.h"

namespace kestrova {

// The thread dial on the apron: one or more interchangeable gears meshing the leadscrew,
// each turning the dial once per `teeth` leadscrew pitches, and `lines` equally spaced
// marks on the dial.
struct ThreadDial {
  std::vector<std::int32_t> teeth;
  std::int32_t lines = 0;

  friend bool operator==(const ThreadDial&, const ThreadDial&) = default;
};

// The first dial gear whose teeth `lines` does not divide, or that has no teeth; none when
// the dial can be read.
std::optional<std::int32_t> UnevenDialGear(const ThreadDial& dial);

// The leads of the thread a train cuts in one leadscrew pitch: its TPI over the leadscrew's, the
// kludge factor times the driven over the driver teeth. None where it is too large to hold.
std::optional<ExactRatio> LeadsPerLeadscrewPitch(const GearTrain& train, ExactRatio kludge);

// When the half-nut may close again for one dial gear of `teeth` teeth.
enum class DialRule { kAnywhere, kAnyLine, kOneLine, kEveryKLines, kKeepClosed };
struct DialVerdict {
  DialRule rule = DialRule::kKeepClosed;
  std::uint64_t everyLines = 0;  // for kEveryKLines

  friend bool operator==(const DialVerdict&, const DialVerdict&) = default;
};

// The half-nut closes on a leadscrew thread, n pitches after the first pass; the tool finds
// its groove again only when n pitches are a whole number of leads, so n must be a multiple
// of b, the denominator of the leads per pitch. The dial returns to a mark only when its
// turn of `teeth` pitches is a multiple of b; otherwise no mark is safe.
DialVerdict JudgeDial(const ExactRatio& leadsPerPitch, std::int32_t teeth, std::int32_t lines);

// "anywhere", "any line", "one line", "every 4 lines" or "keep closed".
std::string DialVerdictText(const DialVerdict& verdict);

// The verdict for the train on `dial`: one gear's text alone, several as "14T any line;
// 16T keep closed". The kludge factor is its text as entered; where it or the ratio cannot
// be held exactly, every gear says "keep closed".
// A gearbox after the train divides the leads per pitch by its ratio.
std::string DialText(const ThreadDial& dial, std::string_view kludgeText, const GearTrain& train,
                     ExactRatio boxRatio = {});

// The same for a train given by its exact ratio of driven over driver teeth, as a train of
// three pairs is.
std::string DialRatioText(const ThreadDial& dial, std::string_view kludgeText,
                          ExactRatio trainRatio, ExactRatio boxRatio = {});

// The same for a narrow column: one gear's text alone, several as "14:L 16:C" in the
// letters DialShortLegend spells out.
std::string DialShortText(const ThreadDial& dial, std::string_view kludgeText,
                          const GearTrain& train, ExactRatio boxRatio = {});

// What the letters mean: "A anywhere, L any line, O one line, KL every K lines, C keep
// closed".
std::string DialShortLegend();

}  // namespace kestrova
