#include "calc/thread_dial.h"

#include <array>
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

namespace {

// Every verdict once: its words and the letter a narrow column gives it; "K" stands for
// the number of lines in kEveryKLines.
struct DialRuleText {
  DialRule rule;
  const char* words;
  const char* code;
};
constexpr std::array<DialRuleText, 5> kDialRuleTexts{{
    {DialRule::kAnywhere, "anywhere", "A"},
    {DialRule::kAnyLine, "any line", "L"},
    {DialRule::kOneLine, "one line", "O"},
    {DialRule::kEveryKLines, "every K lines", "KL"},
    {DialRule::kKeepClosed, "keep closed", "C"},
}};

constexpr bool InRuleOrder() {
  for (std::size_t n = 0; n < kDialRuleTexts.size(); ++n) {
    if (static_cast<std::size_t>(kDialRuleTexts[n].rule) != n) return false;
  }
  return true;
}
static_assert(InRuleOrder() && kDialRuleTexts.back().rule == DialRule::kKeepClosed);

std::string WithLines(const char* text, const DialVerdict& verdict) {
  std::string shown = text;
  const std::size_t mark = shown.find('K');
  if (verdict.rule == DialRule::kEveryKLines && mark != std::string::npos) {
    shown.replace(mark, 1, std::to_string(verdict.everyLines));
  }
  return shown;
}

// Each dial gear's verdict on the train, in the dial's order; `geared` is the leads per
// leadscrew pitch before the box, none where it cannot be held.
std::vector<DialVerdict> Verdicts(const ThreadDial& dial, std::optional<ExactRatio> geared,
                                  ExactRatio boxRatio) {
  const auto ratio = geared ? Multiplied(*geared, Inverse(boxRatio)) : std::nullopt;
  std::vector<DialVerdict> verdicts;
  for (const std::int32_t teeth : dial.teeth) {
    verdicts.push_back(ratio ? JudgeDial(*ratio, teeth, dial.lines) : DialVerdict{});
  }
  return verdicts;
}

std::vector<DialVerdict> Verdicts(const ThreadDial& dial, std::string_view kludgeText,
                                  const GearTrain& train, ExactRatio boxRatio) {
  const auto kludge = ExactDecimal(kludgeText);
  return Verdicts(dial, kludge ? LeadsPerLeadscrewPitch(train, *kludge) : std::nullopt, boxRatio);
}

// "14T any line; 16T keep closed", or one gear's verdict alone.
std::string JoinedVerdicts(const ThreadDial& dial, const std::vector<DialVerdict>& verdicts) {
  std::string text;
  for (std::size_t n = 0; n < verdicts.size(); ++n) {
    if (!text.empty()) text += "; ";
    if (dial.teeth.size() > 1) text += std::to_string(dial.teeth[n]) + "T ";
    text += DialVerdictText(verdicts[n]);
  }
  return text;
}

}  // namespace

std::string DialVerdictText(const DialVerdict& verdict) {
  return WithLines(kDialRuleTexts[static_cast<std::size_t>(verdict.rule)].words, verdict);
}

std::string DialText(const ThreadDial& dial, std::string_view kludgeText, const GearTrain& train,
                     ExactRatio boxRatio) {
  return JoinedVerdicts(dial, Verdicts(dial, kludgeText, train, boxRatio));
}

std::string DialRatioText(const ThreadDial& dial, std::string_view kludgeText,
                          ExactRatio trainRatio, ExactRatio boxRatio) {
  const auto kludge = ExactDecimal(kludgeText);
  return JoinedVerdicts(
      dial, Verdicts(dial, kludge ? Multiplied(*kludge, trainRatio) : std::nullopt, boxRatio));
}

std::string DialShortText(const ThreadDial& dial, std::string_view kludgeText,
                          const GearTrain& train, ExactRatio boxRatio) {
  if (dial.teeth.size() < 2) return DialText(dial, kludgeText, train, boxRatio);
  const std::vector<DialVerdict> verdicts = Verdicts(dial, kludgeText, train, boxRatio);
  std::string text;
  for (std::size_t n = 0; n < verdicts.size(); ++n) {
    if (!text.empty()) text += ' ';
    text += std::to_string(dial.teeth[n]) + ':' +
            WithLines(kDialRuleTexts[static_cast<std::size_t>(verdicts[n].rule)].code, verdicts[n]);
  }
  return text;
}

std::string DialShortLegend() {
  std::string legend;
  for (const DialRuleText& text : kDialRuleTexts) {
    if (!legend.empty()) legend += ", ";
    legend += std::string(text.code) + " " + text.words;
  }
  return legend;
}

}  // namespace kestrova
