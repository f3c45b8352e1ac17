// The compiled form against the text path in the web build's own code and
// flags (wasm SIMD, the stand-in conversions of libcxx_compat.h), run by
// node from the web test: for textbook functions, at the points of the long
// trace (every 101st), of the base view, and at random doubles of every
// magnitude, value and flags must be the text path's bit for bit. Prints
// the first differences and exits with 1 if any.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

#include "expr/compiled_expression.h"

namespace {

constexpr const char* kFunctions[] = {
    "SIN(X)*LN(X)",
    "X^3-2*X",
    "SQRT(ABS(X))+COS(X)/X",
    "ESP(-X)*SIN(5*X)",
    "(X^2-1)/(X-2)",
    "ARCTAN(X)+LN(X^2+1)",
    "X^(2/3)",
    "TAN(X)*X^2",
    "(X^4-3*X^3+2*X-1)/(X^2+1)",
    "SIN(X)+SIN(2*X)/2+SIN(3*X)/3+SIN(4*X)/4",
    "X^7-X^5/3+X^121",
    "COTAN(X)^-3+SQR(X)^0.5",
    "1/(X-1)^2",
};
constexpr int kLongTraceStride = 101;
constexpr int kRandomPoints = 20000;
constexpr int kShownDifferences = 5;

// The plotter's x from minX by steps of precision, each stride-th kept.
void addTrace(std::vector<double>& xs, double minX, double maxX, double precision, int stride) {
  double x = minX + precision / 2;
  for (long i = 0; x <= maxX; ++i, x += precision)
    if (i % stride == 0) xs.push_back(x);
}

std::vector<double> checkedPoints() {
  std::vector<double> xs;
  addTrace(xs, -120, 120, 0.00002, kLongTraceStride);
  addTrace(xs, -10, 10, 0.01, 1);
  std::mt19937_64 random(20270103);
  std::uniform_real_distribution<double> exponent(-30, 30);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  for (int i = 0; i < kRandomPoints; ++i)
    xs.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  return xs;
}

bool same(const PointValue& a, const PointValue& b) {
  return std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value) &&
         a.syntaxError == b.syntaxError && a.defined == b.defined &&
         a.divisionByZero == b.divisionByZero;
}

// The differences found for one function.
int check(const char* text, const std::vector<double>& xs) {
  const CompiledExpression compiled = compileExpression(text);
  std::vector<PointValue> points(xs.size());
  evaluateCompiledBlock(compiled, xs, points);
  int differences = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    PointValue wanted;
    wanted.value =
        evaluateSubstituted(text, xs[i], wanted.syntaxError, wanted.defined, wanted.divisionByZero);
    if (same(points[i], wanted)) continue;
    if (++differences <= kShownDifferences)
      std::printf("FAIL: %s at x = %.17g: compiled %.17g (defined %d), text %.17g (defined %d)\n",
                  text, xs[i], points[i].value, points[i].defined, wanted.value, wanted.defined);
  }
  return differences;
}

}  // namespace

int main() {
  const std::vector<double> xs = checkedPoints();
  int differences = 0;
  for (const char* text : kFunctions) differences += check(text, xs);
  const std::size_t count = std::size(kFunctions) * xs.size();
  if (differences > 0) {
    std::printf("FAIL: the compiled form differs from the text path at %d of %zu points\n",
                differences, count);
    return 1;
  }
  std::printf("ok: the compiled form gives the text path's bits at %zu points of %zu functions\n",
              count, std::size(kFunctions));
  return 0;
}
