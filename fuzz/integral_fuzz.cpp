// Feeds arbitrary functions and bounds to F7's integral: the bytes are the
// function text, a line end and the two bounds as typed on the status row
// ("SIN(X)\n-2 3"), taken only where the tool would take them (a function of
// up to 40 characters, bounds read as the bound entry reads them and in the
// view). The integral runs on a headless screen, shading included.
// Beyond running clean under the sanitizers (Boost.Math's assertions
// included): a value is finite with a finite error estimate.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "expr/number_text.h"
#include "model/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "plot/plotter.h"
#include "tools/integral.h"

namespace {

constexpr std::size_t kLongestFunction = 40;
constexpr std::size_t kLongestBound = 7;  // the bound entry's field

// The bound entry keeps digits, '.' and '-' only.
bool readBound(const std::string& text, double& bound) {
  if (text.empty() || text.size() > kLongestBound) return false;
  for (char ch : text)
    if (ch != '-' && ch != '.' && (ch < '0' || ch > '9')) return false;
  return textToReal(text, bound);
}

// A headless screen with graphics started, kept for the whole run.
struct ToolScreen {
  HeadlessBackend backend;
  ToolScreen() {
    std::string error;
    backend.loadScript("", error);
    resetPlatform();
    setBackend(&backend);
    initGraph("");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string::npos || newline == 0 || newline > kLongestFunction) return 0;
  const std::size_t blank = input.find(' ', newline + 1);
  if (blank == std::string::npos) return 0;
  double a = 0, b = 0;
  if (!readBound(input.substr(newline + 1, blank - newline - 1), a) ||
      !readBound(input.substr(blank + 1), b))
    return 0;
  static ToolScreen screen;
  PlotState view;
  view.expr = input.substr(0, newline);
  setPlotView(baseView(BaseSettings{}), view);
  if (!boundInView(a, view) || !boundInView(b, view)) return 0;
  a += 0.0, b += 0.0;
  if (a > b) std::swap(a, b);
  const IntegralResult result = computeIntegral(a, b, view);
  if (result.outcome == IntegralOutcome::Value &&
      (!std::isfinite(result.value) || !std::isfinite(result.error)))
    __builtin_trap();
  return 0;
}
