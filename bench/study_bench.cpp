// The study of hard 40-character functions on the base interval [-10, 10]:
// the whole of it, symbolic and numeric, must end within 2 s for any of
// them. Each benchmark is one function; the slowest is the figure to watch.
// The natural domain of the same functions on its own.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "expr/natural_domain.h"
#include "study/exact_form.h"
#include "study/study.h"
#include "study/study_function.h"
#include "study/symbolic.h"
#include "study/symbolic_texts.h"
#include "study/teacher_form.h"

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
    "SIN(SIN(SIN(SIN(SIN(SIN(SIN(X)))))))",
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

// The second derivative of each hard function at the 20001 points of the
// study's grid on [-10, 10], as the study reads it: range(1) 0 by the tree
// walk, 1 compiled one point at a time (the root finder's way), 2 compiled
// in blocks (the samples' way).
void BM_StudyValues(benchmark::State& state) {
  const std::string function = kHardFunctions[static_cast<std::size_t>(state.range(0))];
  const TreeReading read = readExpressionTree(function);
  if (read.syntaxError) return state.SkipWithError("unreadable");
  const std::optional<std::string> second = boundedSymbolicTexts(read.tree).second;
  if (!second) return state.SkipWithError("no second derivative");
  state.SetLabel(function);
  const StudyFunction f = studyFunction(readExpressionTree(*second).tree);
  std::vector<double> xs;
  for (int i = 0; i <= 20000; ++i) xs.push_back(-10 + 20.0 * i / 20000);
  std::vector<std::optional<double>> out(xs.size());
  const auto mode = state.range(1);
  for (auto _ : state) {
    if (mode == 0) {
      for (std::size_t i = 0; i < xs.size(); ++i) {
        const TreeValue v = evaluateTreeKeepingSign(f.tree, xs[i]);
        if (v.status == ValueStatus::Defined) out[i] = v.value;
      }
    } else if (mode == 1) {
      for (std::size_t i = 0; i < xs.size(); ++i) out[i] = definedValue(f, xs[i]);
    } else {
      definedValues(f, xs, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}
BENCHMARK(BM_StudyValues)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(std::size(kHardFunctions)) - 1,
                                               1),
                   {0, 1, 2}})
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

// The exact form of one value known to 80 digits, the search and the check
// in CLN: found early (an algebraic number), late (an arctangent) and not
// at all (the root of x = cos x, which tries every form).
const char* const kValues[] = {
    "2-sqrt(3)",
    "atan(1/2)",
    "dottie",
};

cln::cl_R valueOf(int which) {
  const long saved = GiNaC::Digits;
  GiNaC::Digits = 100;
  const GiNaC::ex values[] = {2 - GiNaC::sqrt(GiNaC::ex(3)), GiNaC::atan(GiNaC::ex(1) / 2),
                              GiNaC::numeric("0.739085133215160641655312087673873404013411758900"
                                             "75746496568063577328465488354759")};
  const GiNaC::ex v = GiNaC::evalf(values[which]);
  GiNaC::Digits = saved;
  return cln::the<cln::cl_R>(GiNaC::ex_to<GiNaC::numeric>(v).to_cl_N());
}

void BM_ExactForm(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  state.SetLabel(kValues[which]);
  const cln::cl_R value = valueOf(which);
  for (auto _ : state) benchmark::DoNotOptimize(exactForm(value, 78));
}
BENCHMARK(BM_ExactForm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The teacher's form of the second derivative: a function of roots, then
// the hard functions above.
void BM_TeacherDerivative(benchmark::State& state) {
  const GiNaC::ex x = symbolX();
  const GiNaC::ex f = x * GiNaC::sqrt(4 - GiNaC::pow(x, 2));
  for (auto _ : state) benchmark::DoNotOptimize(teacherDerivativeText(f, 2));
}
BENCHMARK(BM_TeacherDerivative)->Unit(benchmark::kMicrosecond);

void BM_TeacherDerivativeHard(benchmark::State& state) {
  const char* function = kHardFunctions[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(function);
  const std::optional<GiNaC::ex> f = ginacExpression(readExpressionTree(function).tree);
  if (!f) return state.SkipWithError("no GiNaC expression");
  for (auto _ : state) benchmark::DoNotOptimize(teacherDerivativeText(*f, 2));
}
BENCHMARK(BM_TeacherDerivativeHard)
    ->DenseRange(0, static_cast<int>(std::size(kHardFunctions)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
