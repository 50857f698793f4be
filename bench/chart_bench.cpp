// The thread chart and the gear advisor beside one listing walk of the same gears, so that
// their ratios come from one run.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/listable_steps_walk.h"
#include "calc/gear_search.h"
#include "calc/train_lister.h"
#include "chart/chart_builder.h"
#include "chart/chart_document.h"
#include "chart/chart_formats.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "tests/support/example_banjo.h"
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

// A quick-change box of 4 ranges and an 8-position tumbler, as on many 12" lathes.
kestrova::Gearbox EightByFourBox() {
  return {{{"range", {"A", "B", "C", "D"}, {{2, 1}, {1, 1}, {1, 2}, {1, 4}}},
           {"tumbler",
            {"1", "2", "3", "4", "5", "6", "7", "8"},
            {{1, 2}, {4, 9}, {2, 5}, {4, 11}, {8, 23}, {1, 3}, {4, 13}, {2, 7}}}}};
}

// Every built-in set, best train and three alternatives on each row; with the plan for the
// fewest changes, with the geometry (only trains that fit), and with an 8 × 4 gearbox.
void ChartOfAllSets(benchmark::State& state) {
  const kestrova::Lathe lathe = kestrova::ReadLathe(TwentyFourGears().entries, '.');
  const auto threads = kestrova::chart::AllBuiltInThreads();
  kestrova::chart::ChartOptions options{.alternatives = 3, .fewestChanges = state.range(0) != 0};
  if (state.range(1) != 0) options.geometry = kestrova::testing::kExampleBanjo;
  if (state.range(2) != 0) options.gearbox = EightByFourBox();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto lines =
        kestrova::chart::BuildChart(lathe, kestrova::chart::MergeRows(threads), options);
    rows = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ChartOfAllSets)
    ->ArgNames({"fewest_changes", "geometry", "gearbox"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same chart with trains of one pair, or of up to two or three: three pairs should cost
// at most five times two, with the plan for the fewest changes too, whose rows six gears cut
// exactly tie tens of thousands of trains; and with the geometry, where most three-pair
// trains do not fit on the two middle studs.
void ChartOfAllSetsByPairs(benchmark::State& state) {
  const kestrova::Lathe lathe = kestrova::ReadLathe(TwentyFourGears().entries, '.');
  const auto rows = kestrova::chart::MergeRows(kestrova::chart::AllBuiltInThreads());
  kestrova::chart::ChartOptions options{.alternatives = 3,
                                        .fewestChanges = state.range(1) != 0,
                                        .pairs = static_cast<int>(state.range(0))};
  if (state.range(2) != 0) options.geometry = kestrova::testing::kExampleBanjo;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kestrova::chart::BuildChart(lathe, rows, options).data());
  }
}
BENCHMARK(ChartOfAllSetsByPairs)
    ->ArgNames({"pairs", "fewest_changes", "geometry"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A chart of 8901 rows written as CSV and as JSON: what a writer asks of the whole chart it
// asks once, not for every field.
void ExportsOfALongChart(benchmark::State& state) {
  kestrova::chart::ChartDocument document;
  document.lathe = kestrova::ReadLathe(TwentyFourGears().entries, '.');
  document.alternatives = 1;
  document.lines = kestrova::chart::BuildChart(
      document.lathe,
      kestrova::chart::MergeRows(kestrova::chart::ParseThreadList("mm:0.1-9:0.001")),
      {.alternatives = 1});
  const auto format = static_cast<kestrova::chart::ChartFormat>(state.range(0));
  for (auto _ : state) {
    std::ostringstream out;
    kestrova::chart::WriteChart(out, document, format);
    benchmark::DoNotOptimize(out.str().data());
  }
}
BENCHMARK(ExportsOfALongChart)
    ->ArgName("format")
    ->Arg(static_cast<int>(kestrova::chart::ChartFormat::kCsv))
    ->Arg(static_cast<int>(kestrova::chart::ChartFormat::kJson))
    ->Unit(benchmark::kMillisecond);

// 1 to 10000 TPI, most rows out of reach, with two to four alternatives (the most a chart
// of 10000 rows may show): each more alternative should cost about as much as the one before.
void AlternativesOutOfReach(benchmark::State& state) {
  const kestrova::Lathe lathe = kestrova::ReadLathe(TwentyFourGears().entries, '.');
  const auto rows = kestrova::chart::MergeRows(kestrova::chart::ParseThreadList("tpi:1-10000"));
  for (auto _ : state) {
    const auto lines = kestrova::chart::BuildChart(
        lathe, rows, {.alternatives = static_cast<std::size_t>(state.range(0))});
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(AlternativesOutOfReach)
    ->ArgName("alternatives")
    ->DenseRange(2, 4)
    ->Unit(benchmark::kMillisecond);

// The plan where every train is within the error (1e300), and over the finest metric
// range at 5 %: the rows times the set-ups the plan weighs bound its time.
void PlanOfLargeCharts(benchmark::State& state) {
  FakeWindow window = TwentyFourGears();
  window.entries.maxError = state.range(0) == 0 ? "1e300" : "5";
  const kestrova::Lathe lathe = kestrova::ReadLathe(window.entries, '.');
  const auto rows = kestrova::chart::MergeRows(
      kestrova::chart::ParseThreadList(state.range(0) == 0 ? "tpi:1-400" : "mm:0.001-10:0.001"));
  for (auto _ : state) {
    const auto lines = kestrova::chart::BuildChart(lathe, rows, {.fewestChanges = true});
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(PlanOfLargeCharts)
    ->ArgName("finest_metric")
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One round of the gear advisor over 18 to 127 teeth on that chart, with the 24 gears and
// with the window's initial nine, of which 41 rows of 88 are out of reach; with the
// example's banjo, whose range of gears is the same, so that the ratio is what judging the
// trains that go on costs.
void SuggestOneGear(benchmark::State& state) {
  const kestrova::Lathe lathe =
      kestrova::ReadLathe((state.range(0) != 0 ? TwentyFourGears() : FakeWindow()).entries, '.');
  const auto rows = kestrova::chart::MergeRows(kestrova::chart::AllBuiltInThreads());
  std::optional<kestrova::Geometry> geometry;
  if (state.range(1) != 0) geometry = kestrova::testing::kExampleBanjo;
  std::size_t notWithin = 0;
  for (auto _ : state) {
    const auto result = kestrova::chart::SuggestGears(lathe, rows, 1, {18, 127}, {}, geometry);
    notWithin = result.initiallyOutOfReach.size() + result.initiallyNoTrainFits.size();
    benchmark::DoNotOptimize(result.rounds.data());
  }
  state.counters["not_within"] = static_cast<double>(notWithin);
}
BENCHMARK(SuggestOneGear)
    ->ArgNames({"gears24", "geometry"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Over one pair and over three, each gear size asks the drive anew.
void SuggestOneGearByPairs(benchmark::State& state) {
  const kestrova::Lathe lathe = kestrova::ReadLathe(FakeWindow().entries, '.');
  const auto rows = kestrova::chart::MergeRows(kestrova::chart::AllBuiltInThreads());
  const auto pairs = static_cast<int>(state.range(0));
  std::size_t notWithin = 0;
  for (auto _ : state) {
    const auto result =
        kestrova::chart::SuggestGears(lathe, rows, 1, {18, 127}, {}, std::nullopt, {}, pairs);
    notWithin = result.initiallyOutOfReach.size() + result.initiallyNoTrainFits.size();
    benchmark::DoNotOptimize(result.rounds.data());
  }
  state.counters["not_within"] = static_cast<double>(notWithin);
}
BENCHMARK(SuggestOneGearByPairs)->ArgName("pairs")->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
