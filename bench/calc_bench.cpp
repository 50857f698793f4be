// One whole calculation, from entry texts to result lines, as "Press to calculate" runs it.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "calc_inputs.h"
#include "gear_search.h"
#include "initial_entries.h"

namespace {

class BenchWindow : public kestrova::CalcWindow {
 public:
  std::string EntryText(std::string_view name) const override {
    if (name == kestrova::kLeadscrewEntry) return leadscrew;
    if (name == kestrova::kRequiredEntry) return required;
    if (name == kestrova::kMaxErrorEntry) return maxError;
    if (name == kestrova::kKludgeEntry) return "1";
    return std::string(gears[std::stoul(std::string(name.substr(1))) - 1]);
  }
  bool SwitchOn(std::string_view name) const override {
    return name == kestrova::kMetricLeadscrewSwitch ? false : metricThread;
  }
  void Clear() override { lines.clear(); }
  void Append(std::string_view line) override { lines.emplace_back(line); }

  std::string leadscrew{kestrova::kInitialLeadscrew};
  std::string required{kestrova::kInitialRequired};
  std::string maxError{kestrova::kInitialMaxError};
  bool metricThread = false;
  std::array<std::string_view, kestrova::kGearCount> gears = kestrova::kInitialGears;
  std::vector<std::string> lines;
};

void RunCalculations(benchmark::State& state, BenchWindow& window) {
  for (auto _ : state) {
    kestrova::RunCalculation(window, '.');
    benchmark::DoNotOptimize(window.lines.data());
  }
  state.counters["lines"] = static_cast<double>(window.lines.size());
}

void BM_WindowDefaults(benchmark::State& state) {
  BenchWindow window;
  RunCalculations(state, window);
}
BENCHMARK(BM_WindowDefaults)->Unit(benchmark::kMicrosecond);

void BM_MaxError1000(benchmark::State& state) {
  BenchWindow window;
  window.maxError = "1000";
  RunCalculations(state, window);
}
BENCHMARK(BM_MaxError1000)->Unit(benchmark::kMicrosecond);

void BM_Metric1point5(benchmark::State& state) {
  BenchWindow window;
  window.metricThread = true;
  window.required = "1.5";
  window.maxError = "2";
  RunCalculations(state, window);
}
BENCHMARK(BM_Metric1point5)->Unit(benchmark::kMicrosecond);

// Every box filled: 24 x 23 x 22 x 21 listable compound steps.
void BM_TwentyFourGears(benchmark::State& state) {
  BenchWindow window;
  window.gears = {"20", "24", "25", "28", "30", "32", "35", "36", "40", "44", "45", "48",
                  "50", "52", "55", "56", "60", "63", "65", "70", "72", "75", "80", "127"};
  window.required = "11.5";
  window.maxError = "0.5";
  RunCalculations(state, window);
}
BENCHMARK(BM_TwentyFourGears)->Unit(benchmark::kMicrosecond);

// A leadscrew so large that overflow cannot be ruled out: every one of the 24^4 steps is
// computed in full.
void BM_ExtremeEntriesEveryStep(benchmark::State& state) {
  BenchWindow window;
  window.leadscrew = "1e300";
  RunCalculations(state, window);
}
BENCHMARK(BM_ExtremeEntriesEveryStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
