// The listing walks and the best-train query, without the entry conversions. Each problem
// runs on the pair search and on the walk it replaced, so one run gives the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "bench/listable_steps_walk.h"
#include "calc/best_trains.h"
#include "calc/search_steps.h"
#include "tests/support/fake_window.h"

namespace {

using kestrova::CalcInputs;
using kestrova::testing::FakeWindow;

const std::vector<std::string_view> kFullLathe = {"20", "24", "25", "28", "30", "32", "35", "36",
                                                  "40", "44", "45", "48", "50", "52", "55", "56",
                                                  "60", "63", "65", "70", "72", "75", "80", "127"};

// The window's defaults.
CalcInputs P1() {
  FakeWindow window;
  return kestrova::ReadCalcInputs(window, '.');
}

// Leadscrew 8 TPI, 12 TPI wanted within 1 %, all 24 boxes filled.
CalcInputs P2b() {
  FakeWindow window;
  window.SetGears(kFullLathe);
  return kestrova::ReadCalcInputs(window, '.');
}

// P2b at 1000 %: about 255,000 lines.
CalcInputs P2() {
  CalcInputs inputs = P2b();
  inputs.lathe.maxErrorPercent = 1000;
  return inputs;
}

// Counts the lines without keeping them.
struct LineCounter : kestrova::ResultsArea {
  void Clear() override { count = 0; }
  void Append(std::string_view line) override {
    benchmark::DoNotOptimize(line.data());
    ++count;
  }
  std::size_t count = 0;
};

using Walk = void (*)(const CalcInputs&, kestrova::TrainLister&);

void Search(benchmark::State& state, CalcInputs (*problem)(), Walk walk) {
  const CalcInputs inputs = problem();
  LineCounter lines;
  for (auto _ : state) {
    lines.Clear();
    kestrova::TrainLister lister(inputs, lines, '.');
    walk(inputs, lister);
    lister.ListClosingLines();
  }
  state.counters["lines"] = static_cast<double>(lines.count);
}

BENCHMARK_CAPTURE(Search, P1_PairSearch, P1, kestrova::SearchNearbySteps);
BENCHMARK_CAPTURE(Search, P1_PrefilterWalk, P1, kestrova::bench::SearchListableSteps);
BENCHMARK_CAPTURE(Search, P2b_PairSearch, P2b, kestrova::SearchNearbySteps);
BENCHMARK_CAPTURE(Search, P2b_PrefilterWalk, P2b, kestrova::bench::SearchListableSteps);
BENCHMARK_CAPTURE(Search, P2_PairSearch, P2, kestrova::SearchNearbySteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, P2_PrefilterWalk, P2, kestrova::bench::SearchListableSteps)
    ->Unit(benchmark::kMillisecond);

// 250 threads from 4 to about 125 TPI, evenly spaced on a log scale, as a chart asks them.
std::vector<double> ChartThreads() {
  constexpr int kThreads = 250;
  std::vector<double> threads;
  threads.reserve(kThreads);
  for (int n = 0; n < kThreads; ++n) threads.push_back(4 * std::pow(2.0, n / 50.0));
  return threads;
}

void BestTrainsForAChart(benchmark::State& state) {
  const kestrova::Lathe lathe = P2b().lathe;
  const std::vector<double> threads = ChartThreads();
  for (auto _ : state) {
    const kestrova::BestTrainQuery query(lathe.leadTpi, lathe.teeth);
    for (const double thread : threads) benchmark::DoNotOptimize(query.Best(thread, 4).data());
  }
}
BENCHMARK(BestTrainsForAChart);

// What the gear suggestion does for each candidate gear: a new query, then the trains
// within 1 % of every thread.
void TrainsWithinOnePercentForAChart(benchmark::State& state) {
  const kestrova::Lathe lathe = P2b().lathe;
  const std::vector<double> threads = ChartThreads();
  for (auto _ : state) {
    const kestrova::BestTrainQuery query(lathe.leadTpi, lathe.teeth);
    for (const double thread : threads) benchmark::DoNotOptimize(query.Within(thread, 1).data());
  }
}
BENCHMARK(TrainsWithinOnePercentForAChart);

void BuildBestTrainQuery(benchmark::State& state) {
  const kestrova::Lathe lathe = P2b().lathe;
  for (auto _ : state) {
    const kestrova::BestTrainQuery query(lathe.leadTpi, lathe.teeth);
    benchmark::DoNotOptimize(&query);
  }
}
BENCHMARK(BuildBestTrainQuery);

}  // namespace

BENCHMARK_MAIN();
