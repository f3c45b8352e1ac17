// Any bytes as an expression text, read directly, in capitals and as the
// plotter reads it (every X replaced by a number text): the evaluator must
// answer a finite value, never a defined one above 480, the same for the text
// in capitals, without touching memory it does not own or overflowing its
// stack.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

struct Answer {
  double value;
  bool syntaxError;
  bool defined;
  bool divisionByZero;
  bool operator==(const Answer&) const = default;
};

Answer check(std::string_view text) {
  Answer answer{0, false, true, false};
  answer.value = evaluate(text, answer.syntaxError, answer.defined, answer.divisionByZero);
  if (!std::isfinite(answer.value)) std::abort();
  if (answer.defined && std::fabs(answer.value) > 480) std::abort();
  return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Letters are read as capitals: the text in capitals gives the same answer.
  std::string capitals(text);
  for (char& ch : capitals)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (!(check(text) == check(capitals))) std::abort();
  // The x of a point: the plotter's scientific text and the integral's fixed one.
  const double xs[] = {-9.985, 0, 0.005, 3.5, -1e-7};
  const double x = xs[size % (sizeof xs / sizeof xs[0])];
  check(substituteX(text, formatReal(x, 17)));
  check(substituteX(text, formatReal(x, 7, 6)));
  return 0;
}
