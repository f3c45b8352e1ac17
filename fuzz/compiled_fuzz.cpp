// A function text and an x: the compiled form and the text path (the number
// text of x put in for every X, then evaluate) must give the same value, bit
// for bit, and the same three flags, one point at a time and in a block;
// the compiled guard-free tree and the tree walk the same value and status.
// Any difference aborts.
//
// Input: one byte that says how x is made, eight bytes for it, then the
// text. Byte < 128: the eight bytes are x itself. Otherwise the first two
// pick a point of a plotter's trace (its start, its step and the count of
// steps), so that x is made by repeated addition as in the plotter. The
// block also goes over the neighbours of x and x times powers of two, where
// whole powers change their last bits and their binades.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "expr/compiled_expression.h"
#include "expr/compiled_tree.h"
#include "expr/expression_tree.h"

namespace {

struct Answer {
  std::uint64_t bits;
  bool syntaxError;
  bool defined;
  bool divisionByZero;
  bool operator==(const Answer&) const = default;
};

// The guard-free reading of the same text: the compiled tree, one point at
// a time and in a block, against the tree walk, in both readings of an
// underflow.
void compareTree(std::string_view text, const std::vector<double>& xs) {
  const TreeReading reading = readExpressionTree(text);
  if (reading.syntaxError) return;
  for (const TreeUnderflow underflow : {TreeUnderflow::ToZero, TreeUnderflow::KeepsSign}) {
    const CompiledTree compiled = compileTree(reading.tree, underflow);
    std::vector<TreeValue> block(xs.size());
    evaluateCompiledTree(compiled, xs, block);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const TreeValue walked = underflow == TreeUnderflow::KeepsSign
                                   ? evaluateTreeKeepingSign(reading.tree, xs[i])
                                   : evaluateTree(reading.tree, xs[i]);
      const TreeValue alone = evaluateCompiledTree(compiled, xs[i]);
      for (const TreeValue& v : {alone, block[i]})
        if (v.status != walked.status ||
            std::bit_cast<std::uint64_t>(v.value) != std::bit_cast<std::uint64_t>(walked.value))
          std::abort();
    }
  }
}

void compare(std::string_view text, double x) {
  const CompiledExpression compiled = compileExpression(text);
  for (const bool start : {false, true}) {
    Answer compact{0, !start, start, !start};
    Answer reference = compact;
    const double a =
        evaluateCompiled(compiled, x, compact.syntaxError, compact.defined, compact.divisionByZero);
    const double b = evaluateSubstituted(text, x, reference.syntaxError, reference.defined,
                                         reference.divisionByZero);
    compact.bits = std::bit_cast<std::uint64_t>(a);
    reference.bits = std::bit_cast<std::uint64_t>(b);
    if (!(compact == reference)) std::abort();
  }
  // In a block, as the plotter computes them: x and the points after it, over
  // more than one column, each the same as that point alone (which is held
  // to the text path at x above).
  // (Without a program every point goes by the text in both.)
  if (!compiled.usable) return;
  std::vector<double> xs{x};
  for (int i = 1; i < 70; ++i) xs.push_back(xs.back() + (i % 7 == 0 ? -0.37 : 0.01));
  // Whole powers go without pow where the double-double power settles the
  // answer: the neighbours of x, which change the last bits of every power,
  // and x moved by powers of two across the binades of the power limit's
  // quick test.
  double below = x;
  double above = x;
  for (int i = 0; i < 8; ++i) {
    xs.push_back(below = std::nextafter(below, -INFINITY));
    xs.push_back(above = std::nextafter(above, INFINITY));
  }
  for (int k = -6; k <= 6; ++k) xs.push_back(std::ldexp(x, k));
  compareTree(text, xs);
  std::vector<PointValue> points(xs.size());
  evaluateCompiledBlock(compiled, xs, points);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    Answer alone{0, false, true, false};
    const double b =
        evaluateCompiled(compiled, xs[i], alone.syntaxError, alone.defined, alone.divisionByZero);
    alone.bits = std::bit_cast<std::uint64_t>(b);
    const Answer block{std::bit_cast<std::uint64_t>(points[i].value), points[i].syntaxError,
                       points[i].defined, points[i].divisionByZero};
    if (!(block == alone)) std::abort();
  }
}

constexpr double kStarts[] = {-10, -1, 0, -3.14159, -1e-7, -200, 2.5, -0.5};
constexpr double kSteps[] = {0.01, 0.001, 0.02, 0.1, 0.05, 1.0 / 3, 0.025, 1e-5};

double traceX(std::uint8_t choice, std::uint8_t count) {
  const double start = kStarts[choice & 7];
  const double stepSize = kSteps[(choice >> 3) & 7];
  double x = start + stepSize / 2;
  for (int i = 0; i <= count * (1 + (choice >> 6)); ++i) x += stepSize;
  return x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  double x = 0;
  if (data[0] < 128) {
    std::memcpy(&x, data + 1, sizeof x);
  } else {
    x = traceX(data[1], data[2]);
  }
  const std::string_view text(reinterpret_cast<const char*>(data + 9), size - 9);
  compare(text, x);
  return 0;
}
