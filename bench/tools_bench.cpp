// The graph tools headless: the integral of SIN(X)*LN(X) from 0.1 to 15
// (14,901 shaded points and the quadrature), the integral of hard
// 40-character functions on the widest bounds of the base view (the time
// the tool must keep within 0.2 s), and the parameter box's saving,
// clearing and restoring of the graph under it.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "model/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "plot/plotter.h"
#include "tools/integral.h"
#include "tools/parameter_box.h"

namespace {

// A headless screen with graphics started, for as long as a benchmark runs.
struct ToolScreen {
  HeadlessBackend backend;
  ToolScreen() {
    std::string error;
    backend.loadScript("", error);
    resetPlatform();
    setBackend(&backend);
    initGraph("");
  }
  ~ToolScreen() {
    closeGraph();
    setBackend(nullptr);
  }
};

PlotState baseView(const std::string& expr) {
  PlotState state;
  state.expr = expr;
  setPlotView(baseView(BaseSettings{}), state);
  return state;
}

void BM_IntegralSinLnFrom01To15(benchmark::State& state) {
  ToolScreen screen;
  const PlotState view = baseView("SIN(X)*LN(X)");
  for (auto _ : state) {
    const IntegralResult result = computeIntegral(0.1, 15, view);
    benchmark::DoNotOptimize(result.value);
  }
  state.SetItemsProcessed(state.iterations() * 14901);
}
BENCHMARK(BM_IntegralSinLnFrom01To15)->Unit(benchmark::kMillisecond);

// Functions of up to 40 characters that make the integral work hardest, from
// -15.99 to 15.99: too fast an oscillation for any precision (every pair of
// samples a sign change or a peak to search, until the budget runs out),
// many smooth oscillations, a long smooth sum of every kind of node, a
// removable singularity and integrable ones, a pole to find among
// integrable singularities, and the cost of the domain and of the suspect
// points: conditions with a zero between every pair of samples, a
// logarithmic singularity at each, tall peaks and cusps.
const char* const kHardFunctions[] = {
    "SIN(1E6*X)+X",
    "TAN(1E6*X)^2",
    "TAN(SIN(COS(TAN(ESP(SIN(1E6*X))))))^2+X",
    "SIN(1E3*X)*COS(77*X)+ARCTAN(SIN(300*X))",
    "SIN(X)*LN(ABS(X)+1)+COS(X)/(2+X^2)+X^3/9",
    "SIN(X)/X+LN(ABS(X))+1/SQRT(ABS(X))+X^0.2",
    "ABS(SIN(30*X))^0.3/SQRT(ABS(X-1))+TAN(X)",
    "SQRT(ABS(X))*COS(50*X)*ESP(-X*X/50)+ABSX",
    "SQRT(ABS(SIN(1E6*X))+ABS(SIN(3E6*X)))",
    "LN(ABS(SIN(1E6*X)))+LN(ABS(COS(1E6*X)))",
    "SQRT(SIN(1E3*X)^2)/(SIN(X)^2+1E-10)",
    "X^(1/7)+(X-1.0005)^(1/3)+1/(X^2+1E-12)",
    "1/SIN(1E6*X)+1/COS(1E6*X)+1/SIN(3E6*X)",
};

void BM_IntegralHardWidestBounds(benchmark::State& state) {
  ToolScreen screen;
  const std::string expr = kHardFunctions[state.range(0)];
  const PlotState view = baseView(expr);
  for (auto _ : state) {
    const IntegralResult result = computeIntegral(-15.99, 15.99, view);
    benchmark::DoNotOptimize(result.value);
  }
  state.SetLabel(expr);
}
BENCHMARK(BM_IntegralHardWidestBounds)
    ->DenseRange(0, std::size(kHardFunctions) - 1)
    ->Unit(benchmark::kMillisecond);

// The box area over a base-view graph: its lit pixels saved, the area
// blackened, the pixels lit again.
void BM_ParameterBoxSaveRestore(benchmark::State& state) {
  ToolScreen screen;
  plotFunction(baseView("SIN(X)*LN(X)"));
  graphDefaults();
  BoxPixelList saved;
  for (auto _ : state) {
    saveLitPixels(5, 20, 189, 92, saved);
    clearBox(5, 20, 189, 92);
    restoreLitPixels(saved);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 185 * 73);
}
BENCHMARK(BM_ParameterBoxSaveRestore)->Unit(benchmark::kMicrosecond);

// The worst case for the list: every pixel of the area lit.
void BM_ParameterBoxSaveRestoreFullyLit(benchmark::State& state) {
  ToolScreen screen;
  setFillStyleSolid(15);
  bar(5, 20, 189, 92);
  BoxPixelList saved;
  for (auto _ : state) {
    saveLitPixels(5, 20, 189, 92, saved);
    clearBox(5, 20, 189, 92);
    restoreLitPixels(saved);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 185 * 73);
}
BENCHMARK(BM_ParameterBoxSaveRestoreFullyLit)->Unit(benchmark::kMicrosecond);

}  // namespace
