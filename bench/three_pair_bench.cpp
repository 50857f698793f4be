// The best train of up to three pairs for every thread of the built-in sets, beside the
// two-pair query a chart asks today, so that one run gives the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/best_trains.h"
#include "calc/three_pair_search.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_rows.h"
#include "chart/thread_catalogue.h"
#include "tests/support/example_banjo.h"

namespace {

// A full lathe with a 127, and an older one with a 90 in its place.
constexpr kestrova::GearTeeth kFullLathe = {20, 24, 25, 28, 30, 32, 35, 36, 40, 44, 45, 48,
                                            50, 52, 55, 56, 60, 63, 65, 70, 72, 75, 80, 127};
constexpr kestrova::GearTeeth kWithout127 = {20, 24, 25, 28, 30, 32, 35, 36, 40, 44, 45, 48,
                                             50, 52, 55, 56, 60, 63, 65, 70, 72, 75, 80, 90};
constexpr double kLeadTpi = 8;
// A chart row's best train, without alternatives as a chart asks by default.
constexpr std::size_t kPerRow = 1;

// Every distinct thread of every built-in set, in TPI as a chart row asks it.
std::vector<double> BuiltInThreads() {
  std::vector<double> threads;
  for (const kestrova::chart::ThreadSet& set : kestrova::chart::BuiltInThreadSets()) {
    for (const kestrova::chart::CatalogueThread& thread : set.threads) {
      threads.push_back(kestrova::chart::WantedTpi(
          set.unit, kestrova::chart::EnteredPitch(std::string(thread.pitch))));
    }
  }
  std::sort(threads.begin(), threads.end());
  threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
  return threads;
}

void TwoPairs(benchmark::State& state, const kestrova::GearTeeth& teeth) {
  const std::vector<double> threads = BuiltInThreads();
  for (auto _ : state) {
    const kestrova::BestTrainQuery query(kLeadTpi, teeth);
    for (const double thread : threads) {
      benchmark::DoNotOptimize(query.BestWithTies(thread, kPerRow).best.data());
    }
  }
  state.counters["rows"] = static_cast<double>(threads.size());
}

void UpToPairs(benchmark::State& state, const kestrova::GearTeeth& teeth, int pairs) {
  const std::vector<double> threads = BuiltInThreads();
  for (auto _ : state) {
    const kestrova::PairTrainQuery query(kLeadTpi, teeth);
    for (const double thread : threads) {
      benchmark::DoNotOptimize(query.BestWithTies(thread, kPerRow, pairs).best.data());
    }
  }
  state.counters["rows"] = static_cast<double>(threads.size());
}

BENCHMARK_CAPTURE(TwoPairs, Full, kFullLathe)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UpToPairs, Full_TwoPairs, kFullLathe, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UpToPairs, Full_ThreePairs, kFullLathe, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoPairs, Without127, kWithout127)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(UpToPairs, Without127_ThreePairs, kWithout127, 3)->Unit(benchmark::kMillisecond);

// Each row's best three-pair train of the lathe without a 127, put on two middle studs.
void FitBestThreePairTrains(benchmark::State& state) {
  const kestrova::PairTrainQuery query(kLeadTpi, kWithout127);
  std::vector<kestrova::GearTrain> trains;
  for (const double thread : BuiltInThreads()) {
    for (const kestrova::GearTrain& train : query.Best(thread, 1, 3)) {
      if (train.kind == kestrova::TrainKind::kThreePair) trains.push_back(train);
    }
  }
  std::size_t fitted = 0;
  for (auto _ : state) {
    fitted = 0;
    for (const kestrova::GearTrain& train : trains) {
      fitted +=
          kestrova::FitThreePairTrain(train, kestrova::testing::kExampleBanjo).check.Fits() ? 1 : 0;
    }
  }
  state.counters["trains"] = static_cast<double>(trains.size());
  state.counters["fitted"] = static_cast<double>(fitted);
}
BENCHMARK(FitBestThreePairTrains)->Unit(benchmark::kMillisecond);

void BuildPairTrainQuery(benchmark::State& state) {
  for (auto _ : state) {
    const kestrova::PairTrainQuery query(kLeadTpi, kFullLathe);
    benchmark::DoNotOptimize(&query);
  }
}
BENCHMARK(BuildPairTrainQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
