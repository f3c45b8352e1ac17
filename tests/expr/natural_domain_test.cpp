// The natural domain against domains worked out by hand from the conditions
// of each textbook function: its intervals over the line, their ends and
// which ends belong, and the domains with infinitely many gaps.
#include "expr/natural_domain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPi = std::acos(-1.0);

struct Row {
  const char* function;
  std::vector<DomainInterval> expected;
  bool within = false;
  double from = -10, to = 10;
};

bool close(double actual, double expected) {
  if (std::isinf(expected)) return actual == expected;
  return std::fabs(actual - expected) <= 1e-12 * std::fmax(1, std::fabs(expected));
}

NaturalDomain domainOf(const std::string& text, double from, double to) {
  const TreeReading read = readExpressionTree(text);
  EXPECT_FALSE(read.syntaxError) << text;
  return naturalDomain(domainReading(read.tree), from, to);
}

TEST(NaturalDomain, TextbookFunctions) {
  const double r2 = std::sqrt(2.0);
  const Row rows[] = {
      {"X^3-3*X", {{-kInf, kInf, false, false}}},
      {"LN(X)", {{0, kInf, false, false}}},
      {"SQRT(X+20)", {{-20, kInf, true, false}}},
      {"SQRT(X)", {{0, kInf, true, false}}},
      {"1/(X-2)", {{-kInf, 2, false, false}, {2, kInf, false, false}}},
      {"SQRT(X^2-4)", {{-kInf, -2, false, true}, {2, kInf, true, false}}},
      {"SQRT(4-X^2)", {{-2, 2, true, true}}},
      {"SQRT(X^2-2)", {{-kInf, -r2, false, true}, {r2, kInf, true, false}}},
      {"LN(X^2-1)", {{-kInf, -1, false, false}, {1, kInf, false, false}}},
      // X^X: a variable exponent has no value over a base <= 0.
      {"X^X", {{0, kInf, false, false}}},
      {"(X-1)^(X)", {{1, kInf, false, false}}},
      {"2^X", {{-kInf, kInf, false, false}}},
      // Powers with a constant exponent: an even root, a negative power.
      {"X^(1/2)", {{0, kInf, true, false}}},
      {"X^(-1/2)", {{0, kInf, false, false}}},
      {"X^(1/3)", {{-kInf, kInf, false, false}}},
      {"X^(-2)", {{-kInf, 0, false, false}, {0, kInf, false, false}}},
      {"X^(2/3)*(X-5)", {{-kInf, kInf, false, false}}},
      // A touching zero of a divisor is a hole.
      {"(X^2-2*X+1)/(X-1)^2", {{-kInf, 1, false, false}, {1, kInf, false, false}}},
      {"1/(X^2-2*X+1)", {{-kInf, 1, false, false}, {1, kInf, false, false}}},
      {"SIN(X)/X", {{-kInf, 0, false, false}, {0, kInf, false, false}}},
      // Three pieces; a divisor with two zeros.
      {"LN(X*(X-1)*(X-2))", {{0, 1, false, false}, {2, kInf, false, false}}},
      {"1/(X^2-1)", {{-kInf, -1, false, false}, {-1, 1, false, false}, {1, kInf, false, false}}},
      // A part with no zero and an empty domain; an isolated point.
      {"1/(X^2+1)", {{-kInf, kInf, false, false}}},
      {"LN(0-X^2-1)", {}},
      {"SQRT(0-X^2)", {{0, 0, true, true}}},
      {"SQRT(-1)*X", {}},
      // Nested conditions: LN(LN(X)) needs LN(X) > 0.
      {"LN(LN(X))", {{1, kInf, false, false}}},
      {"SQRT(LN(X))", {{1, kInf, true, false}}},
      {"ESP(1/X)", {{-kInf, 0, false, false}, {0, kInf, false, false}}},
      // Far from 0 the line is sampled too.
      {"SQRT(X-5000)", {{5000, kInf, true, false}}},
      {"1/(X+123456)", {{-kInf, -123456, false, false}, {-123456, kInf, false, false}}},
      // Periodic conditions: the domain within [A, B].
      {"TAN(X)",
       {{-2, -kPi / 2, true, false}, {-kPi / 2, kPi / 2, false, false}, {kPi / 2, 2, false, true}},
       true,
       -2,
       2},
      {"LN(SIN(X))", {{0, kPi, false, false}, {2 * kPi, 7, false, true}}, true, -1, 7},
      {"1/COS(X)", {{0, kPi / 2, true, false}, {kPi / 2, 3, false, true}}, true, 0, 3},
      {"SQRT(2+SIN(X))", {{-kInf, kInf, false, false}}},
      {"SQRT(X-SIN(X))", {{0, kInf, true, false}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.function);
    const NaturalDomain d = domainOf(row.function, row.from, row.to);
    EXPECT_EQ(d.withinInterval, row.within);
    ASSERT_EQ(d.intervals.size(), row.expected.size());
    for (std::size_t i = 0; i < d.intervals.size(); ++i) {
      const DomainInterval& a = d.intervals[i];
      const DomainInterval& e = row.expected[i];
      EXPECT_TRUE(close(a.from, e.from)) << i << ": from " << a.from;
      EXPECT_TRUE(close(a.to, e.to)) << i << ": to " << a.to;
      EXPECT_EQ(a.fromClosed, e.fromClosed) << i;
      EXPECT_EQ(a.toClosed, e.toClosed) << i;
    }
  }
}

TEST(NaturalDomain, ValueFollowsTheDomainRules) {
  const TreeReading read = readExpressionTree("X^X");
  const DomainReading f = domainReading(read.tree);
  EXPECT_FALSE(hasNaturalValue(f, 0));   // the evaluator's 0^0 = 0 is no value here
  EXPECT_FALSE(hasNaturalValue(f, -2));  // (-2)^(-2) in the evaluator
  EXPECT_TRUE(hasNaturalValue(f, 0.5));
  EXPECT_DOUBLE_EQ(naturalValue(f, 2).value, 4);
  const NaturalDomain d = domainOf("1/(X-2)", -10, 10);
  EXPECT_TRUE(inDomain(d, 1.5));
  EXPECT_FALSE(inDomain(d, 2));
  EXPECT_TRUE(inDomain(domainOf("SQRT(X)", -10, 10), 0));
  EXPECT_FALSE(inDomain(domainOf("LN(X)", -10, 10), 0));
}

}  // namespace
