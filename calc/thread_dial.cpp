#include "calc/thread_dial.h"

#include <cctype>
#include <limits>
#include <numeric>

namespace kestrova {
namespace {

using Unsigned = std::uint64_t;

Unsigned Teeth(std::int32_t teeth) {
  return static_cast<Unsigned>(teeth);
}

}  // namespace

std::optional<std::int32_t> UnevenDialGear(const ThreadDial& dial) {
  for (const std::int32_t teeth : dial.teeth) {
    if (teeth < 1 || dial.lines < 1 || teeth % dial.lines != 0) return teeth;
  }
  return std::nullopt;
}

std::optional<ExactRatio> LeadsPerLeadscrewPitch(const GearTrain& train, ExactRatio kludge) {
  if (train.kind == TrainKind::kSimple) {
    return Multiplied(kludge, Teeth(train.drivenA), Teeth(train.driverD));
  }
  const auto half = Multiplied(kludge, Teeth(train.drivenA), Teeth(train.driverC));
  if (!half) return std::nullopt;
  return Multiplied(*half, Teeth(train.drivenB), Teeth(train.driverD));
}

DialVerdict JudgeDial(const ExactRatio& leadsPerPitch, std::int32_t teeth, std::int32_t lines) {
  const Unsigned b = leadsPerPitch.denominator;
  if (b == 1) return {DialRule::kAnywhere};
  if (teeth < 1 || lines < 1 || teeth % lines != 0 || Teeth(teeth) % b != 0)
    return {DialRule::kKeepClosed};
  const Unsigned spacing = Teeth(teeth) / Teeth(lines);
  // b divides teeth, so the lcm is at most teeth.
  const Unsigned every = std::lcm(b, spacing) / spacing;
  if (every == 1) return {DialRule::kAnyLine};
  if (every == Teeth(lines)) return {DialRule::kOneLine};
  return {DialRule::kEveryKLines, every};
}

std::string DialVerdictText(const DialVerdict& verdict) {
  switch (verdict.rule) {
    case DialRule::kAnywhere:
      return "anywhere";
    case DialRule::kAnyLine:
      return "any line";
    case DialRule::kOneLine:
      return "one line";
    case DialRule::kEveryKLines:
      return "every " + std::to_string(verdict.everyLines) + " lines";
    case DialRule::kKeepClosed:
      break;
  }
  return "keep closed";
}

std::string DialText(const ThreadDial& dial, std::string_view kludgeText, const GearTrain& train,
                     ExactRatio boxRatio) {
  const auto kludge = ExactDecimal(kludgeText);
  const auto geared = kludge ? LeadsPerLeadscrewPitch(train, *kludge) : std::nullopt;
  const auto ratio = geared ? Multiplied(*geared, Inverse(boxRatio)) : std::nullopt;
  std::string text;
  for (const std::int32_t teeth : dial.teeth) {
    const DialVerdict verdict = ratio ? JudgeDial(*ratio, teeth, dial.lines) : DialVerdict{};
    if (!text.empty()) text += "; ";
    if (dial.teeth.size() > 1) text += std::to_string(teeth) + "T ";
    text += DialVerdictText(verdict);
  }
  return text;
}

}  // namespace kestrova
