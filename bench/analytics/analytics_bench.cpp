// What logging one analytics event costs the frame that logs it: the line is formatted and
// handed to the writer thread, which does the disk work off the frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "analytics/analytics.h"
#include "core/engine.h"

namespace {

void BM_LogEvent(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("scopehunt-bench-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  {
    engine::Engine engine;
    engine::Analytics::setLogFile((folder / "analytics.jsonl").string());
    engine::Analytics::setCollectionEnabled(true);
    for (auto _ : state) {
      engine::Analytics::logEvent("GP_Success_12");
    }
    engine::Analytics::flushLog();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LogEvent)->Unit(benchmark::kMicrosecond);

// The line alone, as the frame builds it.
void BM_EventLine(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Analytics::jsonLine("2026-12-25T06:00:00.000Z",
                                                         "0123456789abcdef", "GP_Success_12"));
  }
}
BENCHMARK(BM_EventLine)->Unit(benchmark::kMicrosecond);

}  // namespace
