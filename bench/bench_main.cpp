// The one main of grafelio_bench; each bench/*.cpp only registers its
// benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
