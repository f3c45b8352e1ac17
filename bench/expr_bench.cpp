// The plotter's work per point (the compiled function text at a fresh x:
// value and flags) over the 2,000 x of the base view, against the text path
// it stands for (number text of x, substitution, evaluation), muparser
// evaluating the same functions with x bound as a variable (once compiled,
// and re-parsed per point), and the functions written in C++ with std::pow
// for ^, the floor for these semantics. One iteration is the 2,000 points;
// X^(2/3), which muparser leaves without a value below 0, goes over the
// 2,000 x of the view from 0 to 20 instead.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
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
  bool positive = false;  // traced over the view from 0 to 20
};

const Function kFunctions[] = {
    {"SIN(X)*LN(X)", "sin(x)*ln(x)"},
    {"X^3-2*X", "x^3-2*x"},
    {"SQRT(ABS(X))+COS(X)/X", "sqrt(abs(x))+cos(x)/x"},
    {"ESP(-X)*SIN(5*X)", "exp(-x)*sin(5*x)"},
    {"(X^2-1)/(X-2)", "(x^2-1)/(x-2)"},
    {"ARCTAN(X)+LN(X^2+1)", "atan(x)+ln(x^2+1)"},
    {"X^(2/3)", "x^(2/3)", true},
    {"TAN(X)*X^2", "tan(x)*x^2"},
    {"(X^4-3*X^3+2*X-1)/(X^2+1)", "(x^4-3*x^3+2*x-1)/(x^2+1)"},
    {"SIN(X)+SIN(2*X)/2+SIN(3*X)/3+SIN(4*X)/4", "sin(x)+sin(2*x)/2+sin(3*x)/3+sin(4*x)/4"},
};
constexpr int kLastFunction = static_cast<int>(std::size(kFunctions)) - 1;

// minX + 0.005, then 0.01 more before each point, up to the first x beyond
// minX + 20: the plotter's x for that view at the base precision.
std::vector<double> traceXs(double minX) {
  std::vector<double> list;
  double x = minX + 0.005;
  do {
    x += 0.01;
    list.push_back(x);
  } while (x <= minX + 20);
  return list;
}

const std::vector<double>& baseViewXs() {
  static const std::vector<double> xs = traceXs(-10);
  return xs;
}

// The x a function's benchmarks go over.
const std::vector<double>& functionXs(std::int64_t function) {
  static const std::vector<double> positive = traceXs(0);
  return kFunctions[function].positive ? positive : baseViewXs();
}

// Exactly as the plotter does: read once, then value and flags for each
// point, computed in the plotter's blocks.
void BM_Pipeline(benchmark::State& state) {
  const CompiledExpression compiled = compileExpression(kFunctions[state.range(0)].ours);
  const std::vector<double>& xs = functionXs(state.range(0));
  std::vector<PointValue> points(kTraceBlock);
  for (auto _ : state) {
    for (std::size_t first = 0; first < xs.size(); first += kTraceBlock) {
      const std::size_t count = std::min(kTraceBlock, xs.size() - first);
      evaluateCompiledBlock(compiled, std::span(xs).subspan(first, count),
                            std::span(points).first(count));
      benchmark::DoNotOptimize(points.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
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
    case 2:
      return std::sqrt(std::fabs(x)) + std::cos(x) / x;
    case 3:
      return std::exp(-x) * std::sin(5 * x);
    case 4:
      return (std::pow(x, 2.0) - 1) / (x - 2);
    case 5:
      return std::atan(x) + std::log(std::pow(x, 2.0) + 1);
    case 6:
      return std::pow(x, 2.0 / 3);
    case 7:
      return std::tan(x) * std::pow(x, 2.0);
    case 8:
      return (std::pow(x, 4.0) - 3 * std::pow(x, 3.0) + 2 * x - 1) / (std::pow(x, 2.0) + 1);
    default:
      return std::sin(x) + std::sin(2 * x) / 2 + std::sin(3 * x) / 3 + std::sin(4 * x) / 4;
  }
}

void BM_Native(benchmark::State& state) {
  const int function = static_cast<int>(state.range(0));
  const std::vector<double>& xs = functionXs(function);
  for (auto _ : state) {
    for (double x : xs) {
      double y = native(function, x);
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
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
  const std::vector<double>& xs = functionXs(state.range(0));
  for (auto _ : state) {
    for (double value : xs) {
      x = value;
      double y = parser.Eval();
      benchmark::DoNotOptimize(y);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(xs.size()));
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

// The comparison: the pipeline, muparser's Eval and the floor, side by side.
BENCHMARK(BM_Pipeline)->DenseRange(0, kLastFunction);
BENCHMARK(BM_MuparserEval)->DenseRange(0, kLastFunction);
BENCHMARK(BM_Native)->DenseRange(0, kLastFunction);
BENCHMARK(BM_PipelineOnePoint)->DenseRange(0, 2);
BENCHMARK(BM_TextPipeline)->DenseRange(0, 2);
BENCHMARK(BM_PipelineNewTexts)->DenseRange(0, 2);
BENCHMARK(BM_MuparserParseEval)->DenseRange(0, 2);
BENCHMARK(BM_FormatRealScientific);
BENCHMARK(BM_FormatRealFixed);

}  // namespace
