// One whole calculation, from entry texts to result lines, as "Press to calculate" runs it.
#include <benchmark/benchmark.h>

#include <functional>

#include "calc/gear_search.h"
#include "tests/support/fake_window.h"

namespace {

using kestrova::testing::FakeWindow;
using SetUp = std::function<void(FakeWindow&)>;

void Calculation(benchmark::State& state, const SetUp& setUp) {
  FakeWindow window;
  setUp(window);
  for (auto _ : state) {
    kestrova::RunCalculation(window, '.');
    benchmark::DoNotOptimize(window.lines.data());
  }
  state.counters["lines"] = static_cast<double>(window.lines.size());
}

BENCHMARK_CAPTURE(Calculation, WindowDefaults, SetUp([](FakeWindow&) {}))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(Calculation, MaxError1000,
                  SetUp([](FakeWindow& w) { w.entries.maxError = "1000"; }))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(Calculation, Metric1point5, SetUp([](FakeWindow& w) {
                    w.entries.metricThread = true;
                    w.entries.required = "1.5";
                    w.entries.maxError = "2";
                  }))
    ->Unit(benchmark::kMicrosecond);

// Every box filled: 24 x 23 x 22 x 21 listable compound steps.
BENCHMARK_CAPTURE(Calculation, TwentyFourGears, SetUp([](FakeWindow& w) {
                    w.SetGears({"20", "24", "25", "28", "30", "32", "35", "36",
                                "40", "44", "45", "48", "50", "52", "55", "56",
                                "60", "63", "65", "70", "72", "75", "80", "127"});
                    w.entries.required = "11.5";
                    w.entries.maxError = "0.5";
                  }))
    ->Unit(benchmark::kMicrosecond);

// A leadscrew so large that overflow cannot be ruled out: every one of the 24^4 steps is
// computed in full.
BENCHMARK_CAPTURE(Calculation, ExtremeEntriesEveryStep,
                  SetUp([](FakeWindow& w) { w.entries.leadscrew = "1e300"; }))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
