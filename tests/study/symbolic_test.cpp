// The derivative texts a student reads: worked out by hand, in the forms
// the texts promise (descending powers, constant last, shortest numbers).
#include "study/symbolic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "expr/expression_tree.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;
using GiNaC::pow;

struct TextCase {
  ex expression;
  std::string text;
};

TEST(ProgramText, WritesWhatTheEvaluatorReadsTheSame) {
  const ex x = symbolX();
  const TextCase cases[] = {
      {3 * pow(x, 2) + 2 * x + 1, "3*X^2+2*X+1"},
      {1 - pow(x, 2), "-(X^2)+1"},  // "-X^2" would be (-X)^2
      {-3 * pow(x, 2), "-3*X^2"},
      {-pow(x, 2) * GiNaC::sin(x), "-(X^2)*SIN(X)"},
      {pow(-2, x), "(-2)^X"},
      {pow(2, -x), "2^(-X)"},
      {pow(x, numeric(1, 3)), "X^(1/3)"},
      {pow(x, numeric(3, 2)), "X^1.5"},
      {GiNaC::sqrt(x + 1), "SQRT(X+1)"},
      {1 / GiNaC::sqrt(x), "1/SQRT(X)"},
      {numeric(2, 3) * x, "2*X/3"},
      {numeric(1, 2) * x, "0.5*X"},
      {x / (3 * pow(x + 1, 2)), "X/(3*(X+1)^2)"},
      {GiNaC::exp(x) * GiNaC::log(x) + GiNaC::atan(x) + GiNaC::abs(x),
       "ABS(X)+ARCTAN(X)+ESP(X)*LN(X)"},
      {cotanOf(x) + GiNaC::tan(x), "COTAN(X)+TAN(X)"},
      {numeric(1e20) * x, "1E20*X"},
      {numeric("1e40") * x, "(1E10*1E30)*X"},
      {pow(pow(x, 2), numeric(1, 3)), "(X^2)^(1/3)"},
      {pow(x + 1, -1) - 5, "1/(X+1)-5"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto text = programText(c.expression);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
  }
}

// The first and second derivative of a function text, as the study shows
// them.
std::pair<std::string, std::string> derivativeTexts(const std::string& function) {
  const TreeReading reading = readExpressionTree(function);
  if (reading.syntaxError) return {"unreadable", ""};
  const auto f = ginacExpression(reading.tree);
  if (!f) return {"untranslated", ""};
  const auto d1 = derivativeOf(*f);
  const auto d2 = d1 ? derivativeOf(*d1) : std::nullopt;
  return {d1 ? programText(*d1).value_or("unwritable") : "none",
          d2 ? programText(*d2).value_or("unwritable") : "none"};
}

TEST(DerivativeText, PolynomialsAndQuotientsInTheirSimplestForm) {
  struct Case {
    const char* function;
    const char* first;
    const char* second;
  };
  // Worked out by hand: (X+1)^3*(X-2) = X^4+X^3-3*X^2-5*X-2; the quotient
  // rule for (X^2+1)/(X-1) gives (2X(X-1)-(X^2+1))/(X-1)^2.
  const Case cases[] = {
      {"3*X^2+2*X+1", "6*X+2", "6"},
      {"X^3-3*X", "3*X^2-3", "6*X"},
      {"(X+1)^3*(X-2)", "4*X^3+3*X^2-6*X-5", "12*X^2+6*X-6"},
      {"(X^2+1)/(X-1)", "(X^2-2*X-1)/(X-1)^2", "4/(X-1)^3"},
      {"1/(X^2+1)", "-2*X/(X^2+1)^2", "2*(3*X^2-1)/(X^2+1)^3"},
      {"(X^2+1)/X", "-1/X^2+1", "2/X^3"},
      {"-X^2+1", "2*X", "2"},        // (-X)^2+1
      {"X^2^3", "6*X^5", "30*X^4"},  // (X^2)^3
      {"0.5*SQR(X)-X/4", "X-0.25", "1"},
      {"SQRT(X)", "0.5/SQRT(X)", "-0.25/X^1.5"},
      {"X^(1/3)", "1/(3*X^(2/3))", "-2/(9*X^(5/3))"},
      {"ARCTAN(X)", "1/(X^2+1)", "-2*X/(X^2+1)^2"},
      {"SINX*COSX", "COS(X)^2-SIN(X)^2", "-4*COS(X)*SIN(X)"},
      {"(-8)^(1/3)*X", "-2", "0"},  // the real cube root, not GiNaC's
      // PI is GiNaC's Pi and is written PI: pi^2 x stays exact.
      {"PI*X^2", "2*X*PI", "2*PI"},
      {"SIN(PI*X)", "COS(X*PI)*PI", "-(PI^2)*SIN(X*PI)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const auto [first, second] = derivativeTexts(c.function);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

// Found by fuzzing: over one denominator, a fraction of large terms under a
// power made GiNaC raise numbers to its numerator's power exactly, for
// minutes. The derivative is still written, and has the values of
// 0.29999999*X^-0.70000001 - 1/X^2 (by hand).
TEST(DerivativeText, AFractionOfLargeTermsUnderAPowerIsWrittenAtOnce) {
  const auto large = derivativeTexts("+11/(X^.29999999+9999499+1.1/X");
  EXPECT_NE(large.first, "none");
  EXPECT_NE(large.second, "none");
  const std::string plain = derivativeTexts("X^.29999999+1/X").first;
  const TreeReading reading = readExpressionTree(plain);
  ASSERT_FALSE(reading.syntaxError) << plain;
  for (double x : {0.5, 2.0, 7.25}) {
    const TreeValue value = evaluateTree(reading.tree, x);
    ASSERT_EQ(value.status, ValueStatus::Defined);
    EXPECT_NEAR(value.value, 0.29999999 * std::pow(x, -0.70000001) - 1 / (x * x), 1e-12) << x;
  }
}

// The study's bounded form gives what the work in this process gives, and
// stops where GiNaC would build numbers for minutes (found by fuzzing:
// 11.501^X^((109+11/X)^29) raises exact rationals to huge powers).
TEST(BoundedSymbolicTexts, TheSameTextsOrCutOff) {
  const TreeReading quotient = readExpressionTree("(X^2+1)/(X-1)");
  const SymbolicTexts bounded = boundedSymbolicTexts(quotient.tree);
  const SymbolicTexts here = symbolicTexts(quotient.tree);
  EXPECT_FALSE(bounded.timedOut);
  EXPECT_EQ(bounded.first, here.first);
  EXPECT_EQ(bounded.second, here.second);
  EXPECT_EQ(bounded.first, "(X^2-2*X-1)/(X-1)^2");
  // Every kind of node, and numbers that decimals cannot hold, reach the
  // work's process unchanged.
  const TreeReading mixed = readExpressionTree("-SIN(0.1*X)+LN(X)/3.7-COTAN(X)^2*ESP(-X)");
  ASSERT_FALSE(mixed.syntaxError);
  const SymbolicTexts mixedBounded = boundedSymbolicTexts(mixed.tree);
  EXPECT_FALSE(mixedBounded.timedOut);
  EXPECT_EQ(mixedBounded.first, symbolicTexts(mixed.tree).first);
  EXPECT_EQ(mixedBounded.second, symbolicTexts(mixed.tree).second);
  EXPECT_EQ(symbolicTexts(readExpressionTree("X^3-X").tree).symmetry, Symmetry::Odd);
  EXPECT_EQ(boundedSymbolicTexts(readExpressionTree("X^3-X").tree).symmetry, Symmetry::Odd);

  const TreeReading huge = readExpressionTree("+11.501^X^((109+11/X)^29)");
  ASSERT_FALSE(huge.syntaxError);
  EXPECT_TRUE(boundedSymbolicTexts(huge.tree).timedOut);
}

}  // namespace
