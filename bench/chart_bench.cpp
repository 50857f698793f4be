// The thread chart and the gear advisor beside one listing walk of the same gears, so that
// their ratios come from one run.
#include <benchmark/benchmark.h>

#include "bench/listable_steps_walk.h"
#include "calc/gear_search.h"
#include "calc/train_lister.h"
#include "chart/chart_builder.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "tests/support/fake_window.h"

namespace {

using kestrova::testing::FakeWindow;

// 24 gears, leadscrew 8 TPI, 12 TPI wanted at 1 %.
FakeWindow TwentyFourGears() {
  FakeWindow window;
  window.SetGears({"20", "24", "25", "28", "30", "32", "35", "36", "40", "44", "45", "48",
                   "50", "52", "55", "56", "60", "63", "65", "70", "72", "75", "80", "127"});
  window.entries.required = "12";
  window.entries.maxError = "1";
  return window;
}

void ListingWalk(benchmark::State& state) {
  FakeWindow window = TwentyFourGears();
  for (auto _ : state) {
    kestrova::RunCalculation(window, '.');
    benchmark::DoNotOptimize(window.lines.data());
  }
  state.counters["lines"] = static_cast<double>(window.lines.size());
}
BENCHMARK(ListingWalk)->Unit(benchmark::kMillisecond);

// The same listing with the walk the pair search replaced: the yardstick the chart's
// targets are set against.
void ReplacedListingWalk(benchmark::State& state) {
  FakeWindow window = TwentyFourGears();
  const kestrova::CalcInputs inputs = kestrova::ReadCalcInputs(window, '.');
  for (auto _ : state) {
    window.Clear();
    kestrova::TrainLister lister(inputs, window, '.');
    kestrova::bench::SearchListableSteps(inputs, lister);
    lister.ListClosingLines();
    benchmark::DoNotOptimize(window.lines.data());
  }
  state.counters["lines"] = static_cast<double>(window.lines.size());
}
BENCHMARK(ReplacedListingWalk)->Unit(benchmark::kMillisecond);

// Every built-in set, best train and three alternatives on each row.
void ChartOfAllSets(benchmark::State& state) {
  const kestrova::chart::Lathe lathe = kestrova::chart::ReadLathe(TwentyFourGears().entries, '.');
  const auto threads = kestrova::chart::AllBuiltInThreads();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto lines = kestrova::chart::BuildChart(lathe, kestrova::chart::MergeRows(threads),
                                                   {.alternatives = 3, .fewestChanges = state.range(0) != 0});
    rows = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ChartOfAllSets)->ArgName("fewest_changes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One round of the gear advisor over 18 to 127 teeth on that chart.
void SuggestOneGear(benchmark::State& state) {
  const kestrova::chart::Lathe lathe = kestrova::chart::ReadLathe(TwentyFourGears().entries, '.');
  const auto rows = kestrova::chart::MergeRows(kestrova::chart::AllBuiltInThreads());
  for (auto _ : state) {
    const auto result = kestrova::chart::SuggestGears(lathe, rows, 1, {18, 127});
    benchmark::DoNotOptimize(result.rounds.data());
  }
}
BENCHMARK(SuggestOneGear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
