// Load of a gearset file whose first line is very long: nearly all the time goes into
// reading past that line, so this measures how fast Load reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gearset/gearset_file.h"

namespace {

constexpr std::size_t kLineLength = std::size_t{256} << 20;

std::filesystem::path LongLineFile() {
  const char* folder = std::getenv("TMPDIR");
  return std::filesystem::path(folder != nullptr && *folder != '\0' ? folder : "/tmp") /
         ("kestrova-long-line-" + std::to_string(getpid()) + ".txt");
}

void MakeLongLineFile(const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary);
  const std::string block(std::size_t{1} << 20, '8');
  for (std::size_t written = 0; written < kLineLength; written += block.size()) file << block;
  file << "\r\n44\r\n";
}

void LoadLongLine(benchmark::State& state, const std::filesystem::path& path) {
  int texts = 0;
  for (auto _ : state) {
    kestrova::LoadGearset([&](int, const std::string& text) { texts += !text.empty(); },
                          path.string());
  }
  benchmark::DoNotOptimize(texts);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kLineLength));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path path = LongLineFile();
  MakeLongLineFile(path);
  benchmark::RegisterBenchmark("LoadLongLine/256MiB", LoadLongLine, path)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(path);
}
