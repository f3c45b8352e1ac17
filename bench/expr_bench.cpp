// The plotter's work per point (the compiled function text at a fresh x:
// value and flags) over the 2,000 x of the base view, against the text path
// it stands for (number text of x, substitution, evaluation), muparser
// evaluating the same functions with x bound as a variable (once compiled,
// and re-parsed per point), and the functions written in C++ with std::pow
// for ^, the floor for these semantics. One iteration is the 2,000 points.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "expr/compiled_expression.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"
#include "plot/plotter.h"

namespace {

struct Function {
  const char* ours;
  const char* muparser;
};

const Function kFunctions[] = {
    {"SIN(X)*LN(X)", "sin(x)*ln(x)"},
    {"X^3-2*X", "x^3-2*x"},
    {"SQRT(ABS(X))+COS(X)/X", "sqrt(abs(x))+cos(x)/x"},
};

// -10 + 0.005, then 0.01 more before each point, up to the first x beyond 10.
const std::vector<double>& baseViewXs() {
  static const std::vector<double> xs = [] {
    std::vector<double> list;
    double x = -10 + 0.005;
    do {
      x += 0.01;
      list.push_back(x);
    } while (x <= 10);
    return list;
  }();
  return xs;
}

// Exactly as the plotter does: read once, then value and flags for each
// point, computed in the plotter's blocks.
void BM_Pipeline(benchmark::State& state) {
  const CompiledExpression compiled = compileExpression(kFunctions[state.range(0)].ours);
  const std::vector<double>& xs = baseViewXs();
  std::vector<PointValue> points(kTraceBlock);
  for (auto _ : state) {
    for (std::size_t first = 0; first < xs.size(); first += kTraceBlock) {
      const std::size_t count = std::min(kTraceBlock, xs.size() - first);
      evaluateCompiledBlock(compiled, std::span(xs).subspan(first, count),
                            std::span(points).first(count));
      benchmark::DoNotOptimize(points.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

// One point at a time, as evaluateCompiled gives it.
void BM_PipelineOnePoint(benchmark::State& state) {
  const CompiledExpression compiled = compileExpression(kFunctions[state.range(0)].ours);
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      bool syntaxError = false;
      bool defined = true;
      bool divisionByZero = false;
      double y = evaluateCompiled(compiled, x, syntaxError, defined, divisionByZero);
      benchmark::DoNotOptimize(y);
      benchmark::DoNotOptimize(syntaxError);
      benchmark::DoNotOptimize(defined);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

// The same functions as C++, ^ by std::pow.
double native(int function, double x) {
  switch (function) {
    case 0:
      return std::sin(x) * std::log(x);
    case 1:
      return std::pow(x, 3.0) - 2 * x;
    default:
      return std::sqrt(std::fabs(x)) + std::cos(x) / x;
  }
}

void BM_Native(benchmark::State& state) {
  const int function = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      double y = native(function, x);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

// The text path: texts reused from point to point.
void BM_TextPipeline(benchmark::State& state) {
  const std::string expr = kFunctions[state.range(0)].ours;
  std::string numberText;
  std::string text;
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      formatRealInto(numberText, x, 17);
      substituteXInto(text, expr, numberText);
      bool syntaxError = false;
      bool defined = true;
      bool divisionByZero = false;
      double y = evaluate(text, syntaxError, defined, divisionByZero);
      benchmark::DoNotOptimize(y);
      benchmark::DoNotOptimize(syntaxError);
      benchmark::DoNotOptimize(defined);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

// The same with the functions that return new texts.
void BM_PipelineNewTexts(benchmark::State& state) {
  const std::string expr = kFunctions[state.range(0)].ours;
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      bool syntaxError = false;
      bool defined = true;
      bool divisionByZero = false;
      double y =
          evaluate(substituteX(expr, formatReal(x, 17)), syntaxError, defined, divisionByZero);
      benchmark::DoNotOptimize(y);
      benchmark::DoNotOptimize(syntaxError);
      benchmark::DoNotOptimize(defined);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

void BM_MuparserEval(benchmark::State& state) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.SetExpr(kFunctions[state.range(0)].muparser);
  for (auto _ : state) {
    for (double value : baseViewXs()) {
      x = value;
      double y = parser.Eval();
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

void BM_MuparserParseEval(benchmark::State& state) {
  double x = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  const std::string expr = kFunctions[state.range(0)].muparser;
  for (auto _ : state) {
    for (double value : baseViewXs()) {
      x = value;
      parser.SetExpr(expr);
      double y = parser.Eval();
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

void BM_FormatRealScientific(benchmark::State& state) {
  std::string numberText;
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      formatRealInto(numberText, x, 17);
      benchmark::DoNotOptimize(numberText.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

void BM_FormatRealFixed(benchmark::State& state) {
  std::string numberText;
  for (auto _ : state) {
    for (double x : baseViewXs()) {
      formatRealInto(numberText, x, 7, 6);
      benchmark::DoNotOptimize(numberText.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(baseViewXs().size()));
}

BENCHMARK(BM_Pipeline)->DenseRange(0, 2);
BENCHMARK(BM_Native)->DenseRange(0, 2);
BENCHMARK(BM_PipelineOnePoint)->DenseRange(0, 2);
BENCHMARK(BM_TextPipeline)->DenseRange(0, 2);
BENCHMARK(BM_PipelineNewTexts)->DenseRange(0, 2);
BENCHMARK(BM_MuparserEval)->DenseRange(0, 2);
BENCHMARK(BM_MuparserParseEval)->DenseRange(0, 2);
BENCHMARK(BM_FormatRealScientific);
BENCHMARK(BM_FormatRealFixed);

}  // namespace
