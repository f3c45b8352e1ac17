// The function as the study reads it, on its compiled form, against the
// tree walk it stands for (a variable exponent's base <= 0 has no value,
// then the walk that keeps an underflow's sign; a part's value, or its
// cosine or sine): the same answers bit for bit at one x and in blocks, and
// the same zeros where the search samples in blocks.
#include "study/study_function.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/roots.h"

namespace {

// The reading by the walk: the definitions the compiled form must equal.
TreeValue walkValueAt(const StudyFunction& f, double x) {
  for (const ExpressionTree& base : f.variableExponentBases) {
    const TreeValue b = evaluateTree(base, x);
    if (b.status == ValueStatus::Defined && b.value <= 0) return {0, ValueStatus::Undefined};
  }
  return evaluateTreeKeepingSign(f.tree, x);
}

std::optional<double> walkPartValue(const CriticalPart& part, double x) {
  const TreeValue v = evaluateTree(part.tree, x);
  if (v.status != ValueStatus::Defined) return std::nullopt;
  if (part.zero == PartZero::Cosine) return std::cos(v.value);
  if (part.zero == PartZero::Sine) return std::sin(v.value);
  return v.value;
}

// The bits of a value, or a mark for none.
std::uint64_t bitsOf(const std::optional<double>& v) {
  return v ? std::bit_cast<std::uint64_t>(*v) : 0x7ff4000000000001;  // a NaN no step makes
}

const char* const kFunctions[] = {
    "X^X",
    "X^X^X-2",
    "(X-1)^X*(X+2)^(1/X)",
    "X^(2/3)+(X^2-1)^(1/3)",
    "SQRT(4-X^2)/(X-1)",
    "LN(ABS(X))*TAN(X)+COTAN(2*X)",
    "ESP(-1000*X^2)*X",
    "(TAN(TAN(X))^2+1)*(TAN(X)^2+1)",
    "((X^2-1)^3/(X^3-X)^2)^(2/3)*SIN(1/X)",
    "X*(X*(LN(X)+1)+LN(X^X))*X^X^X",
    "1/(X-X)+LN(-1)",
    "(X+1)^20*(X-1)^20/(X^2+3)^10",
};

std::vector<double> someXs() {
  std::vector<double> xs = {0, -0.0, 1, -1, 2, -2, 0.5, 1e-300, -1e-300, 1e300, 1.5707963267948966};
  for (int i = -400; i <= 400; ++i) xs.push_back(i * 0.0271);
  for (int k = -60; k <= 60; k += 3) xs.push_back(-std::ldexp(1.7, k));
  return xs;
}

TEST(StudyFunction, CompiledValuesAreTheWalks) {
  const std::vector<double> xs = someXs();
  for (const char* text : kFunctions) {
    const TreeReading reading = readExpressionTree(text);
    ASSERT_FALSE(reading.syntaxError) << text;
    const StudyFunction f = studyFunction(reading.tree);
    std::vector<std::optional<double>> block(xs.size());
    definedValues(f, xs, block);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const TreeValue walked = walkValueAt(f, xs[i]);
      const TreeValue compiled = valueAt(f, xs[i]);
      ASSERT_EQ(compiled.status, walked.status) << text << " at " << xs[i];
      ASSERT_EQ(std::bit_cast<std::uint64_t>(compiled.value),
                std::bit_cast<std::uint64_t>(walked.value))
          << text << " at " << xs[i];
      const std::optional<double> defined =
          walked.status == ValueStatus::Defined ? std::optional(walked.value) : std::nullopt;
      ASSERT_EQ(bitsOf(definedValue(f, xs[i])), bitsOf(defined)) << text << " at " << xs[i];
      ASSERT_EQ(bitsOf(block[i]), bitsOf(defined)) << text << " in a block at " << xs[i];
    }
    for (const CriticalPart& part : f.parts) {
      std::vector<std::optional<double>> parts(xs.size());
      partValues(part, xs, parts);
      for (std::size_t i = 0; i < xs.size(); ++i) {
        const std::uint64_t expected = bitsOf(walkPartValue(part, xs[i]));
        ASSERT_EQ(bitsOf(partValue(part, xs[i])), expected) << text << " part at " << xs[i];
        ASSERT_EQ(bitsOf(parts[i]), expected) << text << " part in a block at " << xs[i];
      }
    }
  }
}

// The search samples by the block where there is one: the same zeros,
// stretches and flags as sampling one point at a time.
TEST(StudyFunction, ZerosFromBlocksAreThoseFromPoints) {
  for (const char* text : kFunctions) {
    const StudyFunction f = studyFunction(readExpressionTree(text).tree);
    const RealFunction byPoint = [&f](double x) { return definedValue(f, x); };
    const RealFunction byBlock([&f](double x) { return definedValue(f, x); },
                               [&f](auto xs, auto out) { definedValues(f, xs, out); });
    const ZeroSearch a = findZeros(byPoint, nullptr, -3, 3, 4000, 100);
    const ZeroSearch b = findZeros(byBlock, nullptr, -3, 3, 4000, 100);
    EXPECT_EQ(a.zeros, b.zeros) << text;
    EXPECT_EQ(a.stretches, b.stretches) << text;
    EXPECT_EQ(a.stopped, b.stopped) << text;
    EXPECT_EQ(a.everywhere, b.everywhere) << text;
  }
}

}  // namespace
