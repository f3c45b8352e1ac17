// The plotter headless: a whole base-view graph screen, a trace of two
// million points over it, and a long trace of twelve million points.
#include <benchmark/benchmark.h>

#include <string>

#include "model/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "plot/plotter.h"

namespace {

// A headless screen with graphics started, for as long as a benchmark runs.
struct HeadlessScreen {
  HeadlessBackend backend;
  HeadlessScreen() {
    std::string error;
    backend.loadScript("", error);
    resetPlatform();
    setBackend(&backend);
    initGraph("");
  }
  ~HeadlessScreen() {
    closeGraph();
    setBackend(nullptr);
  }
};

PlotState viewOf(const std::string& expr, double minX, double maxX, double precision,
                 double scale) {
  PlotState state;
  state.expr = expr;
  setPlotView(baseView({.minX = minX, .maxX = maxX, .precision = precision, .scale = scale}),
              state);
  return state;
}

// Clear, texts, frame, axes and marks, and 2,000 points.
void BM_PlotBaseView(benchmark::State& state) {
  HeadlessScreen screen;
  const PlotState view = viewOf("SIN(X)*LN(X)", -10, 10, 0.01, 20);
  for (auto _ : state) {
    const bool failed = plotFunction(view) == PlotOutcome::Refused;
    benchmark::DoNotOptimize(failed);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PlotBaseView)->Unit(benchmark::kMillisecond);

// Two million points over the base view: precision 0.00001, the trace of a
// plot of a long list of points.
void BM_PlotTwoMillion(benchmark::State& state) {
  HeadlessScreen screen;
  const PlotState view = viewOf("SIN(X)*LN(X)", -10, 10, 0.00001, 20);
  for (auto _ : state) {
    const bool failed = plotFunction(view) == PlotOutcome::Refused;
    benchmark::DoNotOptimize(failed);
  }
  state.SetItemsProcessed(state.iterations() * 2000000);
}
BENCHMARK(BM_PlotTwoMillion)->Unit(benchmark::kMillisecond);

// The longest trace the parameter entry allows: precision 0.00002 over
// -120..120 at scale 2.5.
void BM_PlotLongTrace(benchmark::State& state) {
  HeadlessScreen screen;
  const PlotState view = viewOf("SIN(X)*LN(X)", -120, 120, 0.00002, 2.5);
  for (auto _ : state) {
    const bool failed = plotFunction(view) == PlotOutcome::Refused;
    benchmark::DoNotOptimize(failed);
  }
  state.SetItemsProcessed(state.iterations() * 12000000);
}
BENCHMARK(BM_PlotLongTrace)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
