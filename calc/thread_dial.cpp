#include "calc/thread_dial.h"

#include <cctype>
#include <limits>
#include <numeric>

namespace kestrova {
namespace {

using Unsigned = std::uint64_t;

// a × b, none on overflow.
std::optional<Unsigned> Times(Unsigned a, Unsigned b) {
  Unsigned product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// The ratio a/b times c/d, reduced crosswise first so that it overflows only where the
// result cannot be held.
std::optional<ExactRatio> Multiplied(ExactRatio left, Unsigned c, Unsigned d) {
  const Unsigned g = std::gcd(c, d);
  c /= g;
  d /= g;
  const Unsigned g1 = std::gcd(left.numerator, d);
  const Unsigned g2 = std::gcd(c, left.denominator);
  const auto numerator = Times(left.numerator / g1, c / g2);
  const auto denominator = Times(left.denominator / g2, d / g1);
  if (!numerator || !denominator) return std::nullopt;
  return ExactRatio{*numerator, *denominator};
}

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

std::optional<ExactRatio> ExactDecimal(std::string_view text) {
  Unsigned numerator = 0;
  Unsigned denominator = 1;
  bool separator = false;
  bool digits = false;
  for (const char c : text) {
    if ((c == '.' || c == ',') && !separator) {
      separator = true;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    digits = true;
    const auto shifted = Times(numerator, 10);
    if (!shifted || *shifted > std::numeric_limits<Unsigned>::max() - Unsigned(c - '0')) {
      return std::nullopt;
    }
    numerator = *shifted + Unsigned(c - '0');
    if (separator) {
      const auto scale = Times(denominator, 10);
      if (!scale) return std::nullopt;
      denominator = *scale;
    }
  }
  if (!digits || numerator == 0) return std::nullopt;
  const Unsigned g = std::gcd(numerator, denominator);
  return ExactRatio{numerator / g, denominator / g};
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

std::string DialText(const ThreadDial& dial, std::string_view kludgeText, const GearTrain& train) {
  const auto kludge = ExactDecimal(kludgeText);
  const auto ratio = kludge ? LeadsPerLeadscrewPitch(train, *kludge) : std::nullopt;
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
