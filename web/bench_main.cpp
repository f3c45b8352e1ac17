// The plotter on the web build's own code and flags, for comparing with
// grafelio_bench's BM_PlotBaseView and BM_PlotLongTrace: prints the time of
// the base-view graph of SIN(X)*LN(X) (median of 101 runs) and of the long
// trace (precision 0.00002 over -120..120 at scale 2.5), in milliseconds.
// No backend is set: graphics start and time stands still.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/state.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "plot/plotter.h"

namespace {

PlotState viewOf(double minX, double maxX, double precision, double scale) {
  PlotState state;
  state.expr = "SIN(X)*LN(X)";
  setPlotView(baseView({.minX = minX, .maxX = maxX, .precision = precision, .scale = scale}),
              state);
  return state;
}

double millisecondsOf(const PlotState& view) {
  const double start = emscripten_get_now();
  const bool failed = plotFunction(view) == PlotOutcome::Refused;
  const double end = emscripten_get_now();
  return failed ? -1 : end - start;
}

}  // namespace

int main() {
  resetPlatform();
  initGraph("");
  const PlotState base = viewOf(-10, 10, 0.01, 20);
  std::vector<double> times;
  for (int i = 0; i < 101; ++i) times.push_back(millisecondsOf(base));
  std::sort(times.begin(), times.end());
  std::printf("base view: %.3f ms\n", times[times.size() / 2]);
  std::printf("long trace: %.0f ms\n", millisecondsOf(viewOf(-120, 120, 0.00002, 2.5)));
  return 0;
}
