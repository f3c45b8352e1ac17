// The study of hard 40-character functions on the base interval [-10, 10]:
// the whole of it, symbolic and numeric, must end within 2 s for any of
// them. Each benchmark is one function; the slowest is the figure to watch.
// The natural domain of the same functions on its own.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "expr/expression_tree.h"
#include "expr/natural_domain.h"
#include "study/study.h"

namespace {

// Many zeros, nested powers with X in the exponent, a long product to
// expand, many poles, deep compositions, quotients with corners and cusps.
const char* const kHardFunctions[] = {
    "SIN(1000*X)",
    "X^X^X^X^X^X^X^X^X^X^X^X^X^X^X^X^X^X^X^X",
    "(X+1)^20*(X-1)^20/(X^2+3)^10",
    "COTAN(X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X)",
    "SIN(X^3)*COS(X^2)/(X^2-1)+LN(ABS(X))*X",
    "((X^2-1)^3/(X^3-X)^2)^(2/3)*SIN(1/X)",
    "TAN(X)*COTAN(X^2)*ESP(SIN(X))/(X-1)",
    "((((((X^2+1)^2+1)^2+1)^2+1)^2+1)^2)",
    "ABS(SIN(50*X))/(X-0.5)+SQRT(X^2-4)",
    "SIN(SIN(SIN(SIN(SIN(SIN(SIN(SIN(X)))))))",
    "TAN(TAN(TAN(TAN(TAN(TAN(TAN(X)))))))",
    "X^3-3*X",
};

void BM_Study(benchmark::State& state) {
  const std::string function = kHardFunctions[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(function);
  for (auto _ : state) {
    StudyResult result;
    std::string error;
    benchmark::DoNotOptimize(studyText(function, -10, 10, result, error));
  }
}
BENCHMARK(BM_Study)
    ->DenseRange(0, static_cast<int>(std::size(kHardFunctions)) - 1)
    ->Unit(benchmark::kMillisecond);

// The natural domain alone, as the integral will ask for it: the sampling of
// the line and the refinement of each end, without the CAS.
void BM_NaturalDomain(benchmark::State& state) {
  const std::string function = kHardFunctions[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(function);
  const DomainReading reading = domainReading(readExpressionTree(function).tree);
  for (auto _ : state) benchmark::DoNotOptimize(naturalDomain(reading, -10, 10));
}
BENCHMARK(BM_NaturalDomain)
    ->DenseRange(0, static_cast<int>(std::size(kHardFunctions)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
