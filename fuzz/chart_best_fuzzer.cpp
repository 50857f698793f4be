// The chart's set-up train for each row against every arrangement of the gears, for
// random small lathes. Input, a byte each: the leadscrew, the kludge factor, the maximum
// error, the number of gears (2 to 6) and their teeth; then the rows, a byte for the
// unit and size of each (up to 4).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/entry_texts.h"
#include "calc/lathe.h"
#include "chart/chart_builder.h"
#include "chart/thread_list.h"
#include "fuzz/require.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova::fuzz {
namespace {

constexpr std::array<const char*, 6> kLeadscrews = {"8", "4", "10", "6", "3", "2.5"};
constexpr std::array<const char*, 4> kKludges = {"1", "2", "0.5", "1.5"};
constexpr std::array<const char*, 4> kMaxErrors = {"0.5", "1", "2", "5"};
constexpr std::size_t kHeader = 4;
constexpr int kMostGears = 6;
constexpr std::size_t kMostRows = 4;

// Reads the input from its start; past its end every byte is 0.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  bool Done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::chart;
  using kestrova::fuzz::Require;
  if (size < kestrova::fuzz::kHeader) return 0;
  kestrova::fuzz::Bytes bytes(data, size);
  EntryTexts entries;
  const std::uint8_t leadscrew = bytes.Next();
  entries.leadscrew = kestrova::fuzz::kLeadscrews[leadscrew % 6];
  entries.metricLeadscrew = leadscrew % 6 >= 4;
  entries.kludge = kestrova::fuzz::kKludges[bytes.Next() % 4];
  entries.maxError = kestrova::fuzz::kMaxErrors[bytes.Next() % 4];
  const int gears = 2 + bytes.Next() % (kestrova::fuzz::kMostGears - 1);
  for (std::size_t slot = 0; slot < entries.gears.size(); ++slot) {
    // 12 to 139 teeth, so that equal teeth in different slots are common enough.
    entries.gears[slot] =
        static_cast<int>(slot) < gears ? std::to_string(12 + bytes.Next() % 128) : "0";
  }
  std::vector<WantedThread> threads;
  while (!bytes.Done() && threads.size() < kestrova::fuzz::kMostRows) {
    const std::uint8_t row = bytes.Next();
    const std::string number = std::to_string(1 + (row >> 1) % 64);
    threads.push_back(row & 1 ? WantedThread{"", PitchUnit::kMillimetre, "0." + number}
                              : WantedThread{"", PitchUnit::kThreadsPerInch, number});
  }
  if (threads.empty()) return 0;

  const Lathe lathe = ReadLathe(entries, '.');
  const std::vector<ChartLine> lines = BuildChart(lathe, MergeRows(threads), {});
  for (const ChartLine& line : lines) {
    const std::vector<GearTrain> all =
        kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi);
    // Two gears of equal teeth make no train at all.
    Require(all.empty() == line.trains.empty(), "a row has a train when the gears make one");
    if (all.empty()) {
      Require(!line.withinReach, "a row without a train is out of reach");
      continue;
    }
    const GearTrain& best = line.trains.front();
    const auto least = std::min_element(
        all.begin(), all.end(),
        [](const GearTrain& x, const GearTrain& y) { return x.errorPercent < y.errorPercent; });
    Require(best.errorPercent == least->errorPercent, "the set-up train has the least error");
    Require(std::find(all.begin(), all.end(), best) != all.end(),
            "the set-up train is one the gears make, with the window's values");
    const bool simpleTies = std::any_of(all.begin(), all.end(), [&](const GearTrain& t) {
      return t.errorPercent == best.errorPercent && t.kind == TrainKind::kSimple;
    });
    Require(!simpleTies || best.kind == TrainKind::kSimple, "on a tie a simple train is set up");
    Require(line.withinReach == (best.errorPercent < lathe.maxErrorPercent),
            "a row is within reach when its train is within the error");
  }
  return 0;
}
