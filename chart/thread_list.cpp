#include "chart/thread_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "chart/multi_start.h"
#include "chart/thread_designation.h"

namespace kestrova::chart {

namespace {

// A list longer than this is surely a typing mistake, and would make a chart nobody reads.
// A range is checked before its threads are made, the list after each item.
constexpr std::int64_t kMaxThreads = 10000;
// Digits in one number of a list item; keeps every scaled range value within 64 bits.
constexpr std::size_t kMaxNumberLength = 15;

[[noreturn]] void Reject(std::string_view item, std::string_view why) {
  throw ThreadListError{"malformed thread '" + std::string(item) + "': " + std::string(why)};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A positive decimal written as digits with at most one ".", as an integer count of
// 10^-decimals units.
struct Decimal {
  std::int64_t units = 0;
  int decimals = 0;
};

Decimal ReadDecimal(std::string_view item, std::string_view text) {
  if (text.empty() || text.size() > kMaxNumberLength) Reject(item, "expected a number");
  Decimal value;
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      digit = true;
      value.units = value.units * 10 + (c - '0');
      if (point) ++value.decimals;
    } else {
      Reject(item, "expected a number such as 1.25");
    }
  }
  if (!digit) Reject(item, "expected a number such as 1.25");
  if (value.units == 0) Reject(item, "a pitch must be above 0");
  return value;
}

std::int64_t Scale(std::string_view item, Decimal value, int decimals) {
  for (int n = value.decimals; n < decimals; ++n) {
    if (value.units > std::numeric_limits<std::int64_t>::max() / 10) {
      Reject(item, "too many digits");
    }
    value.units *= 10;
  }
  return value.units;
}

// units / 10^decimals as the shortest plain decimal: "0.5", "12", "1.25".
std::string DecimalText(std::int64_t units, int decimals) {
  std::string digits = std::to_string(units);
  if (decimals == 0) return digits;
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, ".");
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
  return digits;
}

std::string Normalised(std::string_view item, std::string_view text) {
  const Decimal value = ReadDecimal(item, text);
  return DecimalText(value.units, value.decimals);
}

// "FROM-TO" split at its one "-".
std::pair<std::string_view, std::string_view> SplitBounds(std::string_view item,
                                                          std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) Reject(item, "expected FROM-TO");
  return {text.substr(0, dash), text.substr(dash + 1)};
}

void CheckRange(std::string_view item, std::int64_t from, std::int64_t to, std::int64_t step) {
  if (from > to) Reject(item, "FROM is above TO");
  if ((to - from) / step + 1 > kMaxThreads) Reject(item, "more than 10000 threads");
}

void AddTpiRange(std::string_view item, std::string_view bounds,
                 std::vector<WantedThread>& threads) {
  const auto [fromText, toText] = SplitBounds(item, bounds);
  const Decimal from = ReadDecimal(item, fromText);
  const Decimal to = ReadDecimal(item, toText);
  if (fromText.find('.') != std::string_view::npos || toText.find('.') != std::string_view::npos) {
    Reject(item, "FROM and TO must be whole threads per inch");
  }
  CheckRange(item, from.units, to.units, 1);
  for (std::int64_t tpi = from.units; tpi <= to.units; ++tpi) {
    threads.push_back({"", PitchUnit::kThreadsPerInch, std::to_string(tpi)});
  }
}

void AddMillimetreRange(std::string_view item, std::string_view bounds,
                        std::vector<WantedThread>& threads) {
  const std::size_t colon = bounds.find(':');
  if (colon == std::string_view::npos) Reject(item, "expected mm:FROM-TO:STEP");
  const auto [fromText, toText] = SplitBounds(item, bounds.substr(0, colon));
  const Decimal from = ReadDecimal(item, fromText);
  const Decimal to = ReadDecimal(item, toText);
  const Decimal step = ReadDecimal(item, bounds.substr(colon + 1));
  // Counted in the finest unit of the three, so that every pitch is exact.
  const int decimals = std::max({from.decimals, to.decimals, step.decimals});
  const std::int64_t first = Scale(item, from, decimals);
  const std::int64_t last = Scale(item, to, decimals);
  const std::int64_t stride = Scale(item, step, decimals);
  CheckRange(item, first, last, stride);
  // Counted, since one more stride past TO may lie beyond the 64-bit range.
  const std::int64_t count = (last - first) / stride + 1;
  for (std::int64_t n = 0; n < count; ++n) {
    threads.push_back({"", PitchUnit::kMillimetre, DecimalText(first + n * stride, decimals)});
  }
}

void AddSet(const ThreadSet& set, std::vector<WantedThread>& threads) {
  for (const CatalogueThread& thread : set.threads) {
    threads.push_back({std::string(thread.name), set.unit, std::string(thread.pitch)});
  }
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameIgnoringCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && SameIgnoringCase(text.substr(text.size() - end.size()), end);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

constexpr std::string_view kHowToWrite =
    "write a set name (unc), a designation (M8, 1/4-20), a pitch with its unit (1.25mm, "
    "11.5tpi) or a range (tpi:8-40)";

// item is the text as typed, for messages; text is the same with a decimal comma read as a
// point.
void AddItem(std::string_view item, std::string_view text, std::vector<WantedThread>& threads) {
  if (const ThreadSet* set = FindThreadSet(text)) return AddSet(*set, threads);
  if (std::optional<WantedThread> multiStart = ReadMultiStart(item, text)) {
    threads.push_back(std::move(*multiStart));
    return;
  }
  const DesignationReading designation = ReadDesignation(text);
  for (const CatalogueMatch& match : designation.matches) {
    threads.push_back(
        {std::string(match.thread->name), match.set->unit, std::string(match.thread->pitch)});
  }
  if (!designation.matches.empty()) return;
  if (!designation.refusal.empty()) {
    throw ThreadListError{"cannot read thread '" + std::string(item) + "': " + designation.refusal};
  }
  if (StartsWithIgnoringCase(text, "tpi:")) return AddTpiRange(item, text.substr(4), threads);
  if (StartsWithIgnoringCase(text, "mm:")) return AddMillimetreRange(item, text.substr(3), threads);
  // The unit may stand apart from its number, as in "1 mm".
  if (EndsWithIgnoringCase(text, "mm")) {
    threads.push_back(
        {"", PitchUnit::kMillimetre, Normalised(item, Trimmed(text.substr(0, text.size() - 2)))});
    return;
  }
  if (EndsWithIgnoringCase(text, "tpi")) {
    threads.push_back({"", PitchUnit::kThreadsPerInch,
                       Normalised(item, Trimmed(text.substr(0, text.size() - 3)))});
    return;
  }
  throw ThreadListError{"cannot read thread '" + std::string(item) +
                        "': " + std::string(kHowToWrite)};
}

// The items between the separators, each without the spaces around it.
std::vector<std::string_view> Items(std::string_view list, char separator) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = list.find(separator, start);
    const std::string_view item = Trimmed(list.substr(start, end - start));
    if (item.empty()) throw ThreadListError{"empty item in the thread list"};
    items.push_back(item);
    if (end == std::string_view::npos) return items;
    start = end + 1;
  }
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

// "1,25mm" in a list split at ",": the message names it whole and says how to write it.
[[noreturn]] void RejectDecimalComma(std::string_view whole, std::string_view number,
                                     std::string_view decimals) {
  throw ThreadListError{"cannot read thread '" + std::string(whole) +
                        "': \",\" separates the items; write " + std::string(number) + "." +
                        std::string(decimals) + ", or separate the items with \";\" (" +
                        std::string(whole) + ";M10)"};
}

}  // namespace

std::vector<WantedThread> ParseThreadList(std::string_view list) {
  // A list holding a ";" is split only there, which leaves "," free to be a decimal comma.
  const bool decimalComma = list.find(';') != std::string_view::npos;
  const std::vector<std::string_view> items = Items(list, decimalComma ? ';' : ',');
  std::vector<WantedThread> threads;
  for (std::size_t n = 0; n < items.size(); ++n) {
    const std::string_view item = items[n];
    // A bare number is no item: followed by digits, it was split at its decimal comma.
    if (!decimalComma && AllDigits(item) && n + 1 < items.size() && IsDigit(items[n + 1][0])) {
      const std::string whole = std::string(item) + "," + std::string(items[n + 1]);
      RejectDecimalComma(whole, item, items[n + 1]);
    }
    std::string text(item);
    if (decimalComma) std::replace(text.begin(), text.end(), ',', '.');
    AddItem(item, text, threads);
    if (std::ssize(threads) > kMaxThreads) {
      throw ThreadListError{"more than 10000 threads in the list"};
    }
  }
  return threads;
}

std::vector<WantedThread> AllBuiltInThreads() {
  std::vector<WantedThread> threads;
  for (const ThreadSet& set : BuiltInThreadSets()) AddSet(set, threads);
  return threads;
}

std::string ThreadListForms() {
  std::string forms =
      "Valid items of --threads, separated by \",\" (by \";\" when \",\" is a decimal comma):\n ";
  for (const ThreadSet& set : BuiltInThreadSets()) {
    forms += ' ';
    forms += set.name;
  }
  forms +=
      "\n"
      "                     every thread of a set (in any case: UNC)\n"
      "  M8x1, 1/4-20, G1/2  one thread by its designation (2BA, Tr20x4, 10-32, 1/4 UNC,\n"
      "                     1/2-12 BSW); an M size takes any pitch ISO 261 lists (M14x1.25)\n"
      "  Tr16x8(P4)          a multi-start trapezoidal thread, lead 8 and pitch 4 mm\n"
      "  PITCHmm             one metric thread, pitch in mm (1.25mm, 1 mm)\n"
      "  TPItpi              one inch thread, threads per inch (11.5tpi, 8 tpi)\n"
      "  tpi:FROM-TO         every whole TPI from FROM to TO (tpi:8-40)\n"
      "  mm:FROM-TO:STEP     pitches from FROM to TO in mm, STEP apart (mm:0.5-3:0.25)\n"
      "In a list holding a \";\", a \",\" is a decimal point (1,25mm;M10). A list holds at "
      "most 10000 threads.\n";
  return forms;
}

}  // namespace kestrova::chart
