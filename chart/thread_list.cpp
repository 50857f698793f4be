#include "chart/thread_list.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

void AddItem(std::string_view item, std::vector<WantedThread>& threads) {
  if (const ThreadSet* set = FindThreadSet(item)) return AddSet(*set, threads);
  if (item.starts_with("tpi:")) return AddTpiRange(item, item.substr(4), threads);
  if (item.starts_with("mm:")) return AddMillimetreRange(item, item.substr(3), threads);
  if (item.ends_with("mm")) {
    threads.push_back(
        {"", PitchUnit::kMillimetre, Normalised(item, item.substr(0, item.size() - 2))});
    return;
  }
  if (item.ends_with("tpi")) {
    threads.push_back(
        {"", PitchUnit::kThreadsPerInch, Normalised(item, item.substr(0, item.size() - 3))});
    return;
  }
  throw ThreadListError{"unknown thread set or thread '" + std::string(item) + "'"};
}

}  // namespace

std::vector<WantedThread> ParseThreadList(std::string_view list) {
  std::vector<WantedThread> threads;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    if (item.empty()) throw ThreadListError{"empty item in the thread list"};
    AddItem(item, threads);
    if (std::ssize(threads) > kMaxThreads)
      throw ThreadListError{"more than 10000 threads in the list"};
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return threads;
}

std::vector<WantedThread> AllBuiltInThreads() {
  std::vector<WantedThread> threads;
  for (const ThreadSet& set : BuiltInThreadSets()) AddSet(set, threads);
  return threads;
}

std::string ThreadListForms() {
  std::string forms = "Valid items of --threads (a comma-separated list):\n";
  for (const ThreadSet& set : BuiltInThreadSets()) {
    forms += "  ";
    forms += set.name;
    forms += '\n';
  }
  forms +=
      "  PITCHmm            one metric thread, pitch in mm (1.25mm)\n"
      "  TPItpi             one inch thread, threads per inch (11.5tpi)\n"
      "  tpi:FROM-TO        every whole TPI from FROM to TO (tpi:8-40)\n"
      "  mm:FROM-TO:STEP    pitches from FROM to TO in mm, STEP apart (mm:0.5-3:0.25)\n"
      "Numbers use \".\" as the decimal point; a list holds at most 10000 threads.\n";
  return forms;
}

}  // namespace kestrova::chart
