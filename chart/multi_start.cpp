#include "chart/multi_start.h"

#include <algorithm>
#include <cctype>

#include "calc/thread_dial.h"
#include "chart/fixed_number.h"

namespace kestrova::chart {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// A plain decimal: digits with at most one point, not starting or ending with it.
bool PlainDecimal(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  if (std::count(text.begin(), text.end(), '.') > 1) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == '.' || std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The text without superfluous zeros after its point.
std::string WithoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// a·b / (c·d) when it is a whole number that all the products hold; none otherwise.
std::optional<std::uint64_t> WholeQuotient(std::uint64_t a, std::uint64_t b, std::uint64_t c,
                                           std::uint64_t d) {
  std::uint64_t top = 0;
  std::uint64_t bottom = 0;
  if (__builtin_mul_overflow(a, b, &top) || __builtin_mul_overflow(c, d, &bottom) || bottom == 0 ||
      top % bottom != 0) {
    return std::nullopt;
  }
  return top / bottom;
}

}  // namespace

std::optional<WantedThread> ReadMultiStart(std::string_view item, std::string_view text) {
  if (!StartsWithIgnoringCase(text, "tr")) return std::nullopt;
  const std::size_t times = text.find_first_of("xX");
  const std::size_t open = text.find('(');
  if (times == std::string_view::npos || open == std::string_view::npos || open < times ||
      text.back() != ')') {
    return std::nullopt;
  }
  const std::string_view diameter = text.substr(2, times - 2);
  const std::string_view lead = text.substr(times + 1, open - times - 1);
  std::string_view pitch = text.substr(open + 1, text.size() - open - 2);
  if (!StartsWithIgnoringCase(pitch, "p")) return std::nullopt;
  pitch.remove_prefix(1);
  if (!PlainDecimal(diameter) || !PlainDecimal(lead) || !PlainDecimal(pitch)) return std::nullopt;
  const auto leadValue = ExactDecimal(lead);
  const auto pitchValue = ExactDecimal(pitch);
  const auto fail = [item](const std::string& why) -> WantedThread {
    throw ThreadListError{"cannot read thread '" + std::string(item) + "': " + why};
  };
  if (!leadValue || !pitchValue) return fail("the lead and the pitch must be above 0");
  // lead / pitch = (a/b) / (c/d) = a·d / (b·c).
  const auto starts = WholeQuotient(leadValue->numerator, pitchValue->denominator,
                                    leadValue->denominator, pitchValue->numerator);
  if (!starts) {
    return fail("the lead " + std::string(lead) + " is no whole number of pitches " +
                std::string(pitch));
  }
  if (*starts > kMaxStarts) {
    return fail("more than " + std::to_string(kMaxStarts) + " starts");
  }
  WantedThread thread{std::string(item), PitchUnit::kMillimetre,
                      WithoutTrailingZeros(std::string(pitch))};
  thread.starts = static_cast<int>(*starts);
  return thread;
}

std::string LeadText(std::string_view pitch, int starts) {
  const std::size_t point = pitch.find('.');
  const std::size_t decimals = point == std::string_view::npos ? 0 : pitch.size() - point - 1;
  std::string digits(pitch);
  if (point != std::string_view::npos) digits.erase(point, 1);
  // Schoolbook multiplication keeps every digit of any pitch text.
  std::string product;
  unsigned carry = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    const unsigned value =
        static_cast<unsigned>(*digit - '0') * static_cast<unsigned>(starts) + carry;
    product.insert(product.begin(), static_cast<char>('0' + value % 10));
    carry = value / 10;
  }
  for (; carry > 0; carry /= 10)
    product.insert(product.begin(), static_cast<char>('0' + carry % 10));
  while (product.size() <= decimals) product.insert(product.begin(), '0');
  if (decimals > 0) product.insert(product.size() - decimals, ".");
  while (product.size() > 1 && product[0] == '0' && product[1] != '.') product.erase(0, 1);
  return WithoutTrailingZeros(product);
}

Indexing IndexTo(const ChartRow& row, std::int32_t stud, std::string_view kludgeText,
                 char decimalSeparator) {
  if (row.starts <= 1) return {};
  const auto kludge = ExactDecimal(kludgeText);
  if (kludge && stud > 0) {
    // K = stud / (N · p/q) = stud · q / (N · p).
    if (const auto teeth =
            WholeQuotient(static_cast<std::uint64_t>(stud), kludge->denominator,
                          static_cast<std::uint64_t>(row.starts), kludge->numerator)) {
      return {Indexing::kStudTeeth, std::to_string(*teeth)};
    }
  }
  std::string pitch =
      row.unit == PitchUnit::kMillimetre ? row.pitch : FixedNumber(25.4 / row.entered, 3);
  std::replace(pitch.begin(), pitch.end(), '.', decimalSeparator);
  return {Indexing::kCompoundMm, pitch};
}

std::string IndexingText(const ChartRow& row, std::int32_t stud, std::string_view kludgeText,
                         char decimalSeparator) {
  const Indexing indexing = IndexTo(row, stud, kludgeText, decimalSeparator);
  switch (indexing.way) {
    case Indexing::kStudTeeth:
      return "stud " + indexing.amount + " teeth";
    case Indexing::kCompoundMm:
      return "compound " + indexing.amount + " mm";
    case Indexing::kNone:
      break;
  }
  return "";
}

std::string LeadMillimetres(const ChartRow& row, char decimalSeparator) {
  std::string lead = row.unit == PitchUnit::kMillimetre ? LeadText(row.pitch, row.starts)
                                                        : FixedNumber(row.leadMm, 3);
  std::replace(lead.begin(), lead.end(), '.', decimalSeparator);
  return lead;
}

std::string LeadLabel(const ChartRow& row, char decimalSeparator) {
  if (row.starts <= 1) return "";
  return LeadMillimetres(row, decimalSeparator) + " mm, " + std::to_string(row.starts) + " starts";
}

}  // namespace kestrova::chart
