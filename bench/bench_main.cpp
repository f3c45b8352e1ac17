// The one main of grafelio_bench; each bench/*.cpp only registers its
// benchmarks. The study's bounded work runs in a fresh process of this
// executable, which serves that hidden form first.
#include <benchmark/benchmark.h>

#include <optional>

#include "platform/bounded_work.h"

int main(int argc, char** argv) {
  if (const std::optional<int> code = serveBoundedWork(argc, argv)) return *code;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
