// The graph tools headless: the integral of SIN(X)*LN(X) from 0.1 to 15
// (14,901 points with their shading) and the parameter box's saving,
// clearing and restoring of the graph under it.
#include <benchmark/benchmark.h>

#include <string>

#include "app/state.h"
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
  setPlotView(-10, 10, 0.01, 20, 20, 0, 0, 1, 1, state);
  return state;
}

void BM_IntegralSinLnFrom01To15(benchmark::State& state) {
  ToolScreen screen;
  const PlotState view = baseView("SIN(X)*LN(X)");
  for (auto _ : state) {
    bool indeterminate = false;
    const double value = computeIntegral(0.1, 15, indeterminate, view);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * 14901);
}
BENCHMARK(BM_IntegralSinLnFrom01To15)->Unit(benchmark::kMillisecond);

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
