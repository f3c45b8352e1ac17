// Any bytes as an expression text, read directly and as the plotter reads
// it (every X replaced by a number text): the evaluator must answer a finite
// value, never a defined one above 480, without touching memory it does not
// own or overflowing its stack.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

void check(std::string_view text) {
  bool syntaxError = false;
  bool defined = true;
  bool divisionByZero = false;
  const double value = evaluate(text, syntaxError, defined, divisionByZero);
  if (!std::isfinite(value)) std::abort();
  if (defined && std::fabs(value) > 480) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text);
  // The x of a point: the plotter's scientific text and the integral's fixed one.
  const double xs[] = {-9.985, 0, 0.005, 3.5, -1e-7};
  const double x = xs[size % (sizeof xs / sizeof xs[0])];
  check(substituteX(text, formatReal(x, 17)));
  check(substituteX(text, formatReal(x, 7, 6)));
  return 0;
}
