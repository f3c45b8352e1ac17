// Derivatives as a teacher writes them. The texts of the first rows are the
// forms worked out by hand; every text is read by the evaluator and checked
// against a central difference of the function (the first derivative) or
// of the checked first derivative (the second), and against the rules of
// readability: no decimal point where the function has none, no sum with a
// fraction at its top level, no minus before the base of a power.
#include "study/teacher_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/symbolic.h"
#include "tests/common/run_command.h"
#include "tests/study/derivative_rules.h"

namespace {

struct DerivativeCase {
  const char* function;
  const char* first;   // the text by hand, or nullptr: only checked
  const char* second;  // the same
};

constexpr double kPoints[] = {-1.77, -0.61, 0.37, 1.31, 2.73, 3.9};
constexpr double kStep = 1e-5;
constexpr double kTolerance = 1e-6;

// Checks text against the central difference of the function of tree and
// the readability rules; gives the tree of the text.
ExpressionTree checkDerivative(const std::string& text, const ExpressionTree& of,
                               bool functionHasDecimals) {
  const ExpressionTree tree = readableDerivative(text, functionHasDecimals);
  if (tree.nodes.empty()) return {};
  int compared = 0;
  for (double x : kPoints) {
    const auto left = valueAt(of, x - kStep), right = valueAt(of, x + kStep);
    const auto d = valueAt(tree, x);
    if (!left || !right || !d) continue;
    const double difference = (*right - *left) / (2 * kStep);
    EXPECT_NEAR(*d, difference, kTolerance * std::fmax(1, std::fabs(difference)))
        << text << " at " << x;
    ++compared;
  }
  EXPECT_GE(compared, 2) << text;
  return tree;
}

TEST(TeacherForm, DerivativesAsATeacherWritesThem) {
  const DerivativeCase cases[] = {
      {"SQRT(X+1)", "1/(2*SQRT(X+1))", "-1/(4*(X+1)^(3/2))"},
      {"X+1/X", "(X^2-1)/X^2", "2/X^3"},
      {"X^2*ESP(X)", "X*(X+2)*ESP(X)", "(X^2+4*X+2)*ESP(X)"},
      {"X+2/X-LN(X)", "(X-2)*(X+1)/X^2", "(X+4)/X^3"},
      {"X*SQRT(4-X^2)", "2*(2-X^2)/SQRT(4-X^2)", "2*X*(X^2-6)/(4-X^2)^(3/2)"},
      {"LN(X)/X", "(1-LN(X))/X^2", "(2*LN(X)-3)/X^3"},
      {"(X^2-1)/(X-2)", "(X^2-4*X+1)/(X-2)^2", "6/(X-2)^3"},
      {"1/X+0.5*X", "(X^2-2)/(2*X^2)", "2/X^3"},
      {"X^3-6*X^2+9*X", "3*(X-1)*(X-3)", "6*X-12"},
      {"X^3-3*X", "3*X^2-3", "6*X"},
      {"X^4-2*X^2", "4*X*(X-1)*(X+1)", "12*X^2-4"},
      {"SIN(X)+COS(X)", "COS(X)-SIN(X)", "-COS(X)-SIN(X)"},
      {"ARCTAN(X)", "1/(X^2+1)", "-2*X/(X^2+1)^2"},
      {"X/(X^2+1)", "(1-X^2)/(X^2+1)^2", "2*X*(X^2-3)/(X^2+1)^3"},
      {"SIN(X)/X", "(X*COS(X)-SIN(X))/X^2", nullptr},
      {"X*ESP(1/X)", "(X-1)*ESP(1/X)/X", "ESP(1/X)/X^3"},
      {"LN(X^2+1)", "2*X/(X^2+1)", "2*(1-X^2)/(X^2+1)^2"},
      {"X^1.5", "3*SQRT(X)/2", "3/(4*SQRT(X))"},
      {"1/(X^2-4)", "-2*X/(X^2-4)^2", "2*(3*X^2+4)/(X^2-4)^3"},
      {"SQRT(X+1)-SQRT(X)", "(SQRT(X)-SQRT(X+1))/(2*SQRT(X)*SQRT(X+1))", nullptr},
      {"ESP(0-X^2)", nullptr, nullptr},
      {"TAN(X)", nullptr, nullptr},
      {"X^X", "X^X*(LN(X)+1)", "X^X*(2*X*LN(X)+X+X*LN(X)^2+1)/X"},
      {"SIN(X)*LN(X)", nullptr, nullptr},
      {"(X^2-4)/(X-2)", nullptr, nullptr},
      {"X^(2/3)*(X-5)", nullptr, nullptr},
      {"ESP(1/X)", nullptr, nullptr},
      {"X*ESP(0-X)", nullptr, nullptr},
      {"LN(X)^2", nullptr, nullptr},
      {"1/(1+ESP(0-X))", nullptr, nullptr},
      {"COS(X)^2", nullptr, nullptr},
      {"SIN(2*X)", nullptr, nullptr},
      {"SQRT(X^2-4)", nullptr, nullptr},
      {"(X+1)/(X^2+X+1)", nullptr, nullptr},
      {"X^0.25+1/X^3", nullptr, nullptr},
  };
  for (const DerivativeCase& c : cases) {
    SCOPED_TRACE(c.function);
    const TreeReading f = readExpressionTree(c.function);
    ASSERT_FALSE(f.syntaxError);
    const std::optional<GiNaC::ex> g = ginacExpression(f.tree);
    ASSERT_TRUE(g.has_value());
    const bool decimals = std::string(c.function).find('.') != std::string::npos;
    const std::optional<std::string> first = teacherDerivativeText(*g, 1);
    const std::optional<std::string> second = teacherDerivativeText(*g, 2);
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    if (c.first) {
      EXPECT_EQ(*first, c.first);
    }
    if (c.second) {
      EXPECT_EQ(*second, c.second);
    }
    const ExpressionTree firstTree = checkDerivative(*first, f.tree, decimals);
    checkDerivative(*second, firstTree, decimals);
  }
}

struct CasValue {
  double x, first, second;
};
struct CasCase {
  const char* function;
  std::vector<CasValue> values;
};

// The value grafelio eval gives a text at x.
double evalAt(const std::string& text, double x) {
  std::ostringstream at;
  at.precision(17);
  at << x;
  const CommandOutcome outcome = runGrafelio({"eval", text, at.str()});
  EXPECT_EQ(outcome.exitCode, 0) << text;
  std::istringstream answer(outcome.out);
  double value = NAN;
  int syntaxError = 1, defined = 0;
  answer >> value >> syntaxError >> defined;
  EXPECT_EQ(syntaxError, 0) << text;
  EXPECT_EQ(defined, 1) << text;
  return value;
}

// The texts read by grafelio eval against the derivatives of another CAS:
// SymPy 1.14, evaluated to 17 digits and frozen here.
TEST(TeacherForm, EvalReadsTheTextsWithTheValuesOfAnotherCas) {
  const CasCase cases[] = {
      {"SQRT(X+1)",
       {{1.31, 0.32897584747988449, -0.071206893393914393},
        {0.37, 0.42717882885838048, -0.15590468206510236}}},
      {"X+1/X",
       {{1.31, 0.41728337509469145, 0.88964370214550923},
        {0.37, -6.3046018991964938, 39.484334590251318}}},
      {"X^2*ESP(X)",
       {{1.31, 16.070339833514643, 33.192862383925760},
        {0.37, 1.2695184835982692, 5.2363113277757782}}},
      {"X+2/X-LN(X)",
       {{1.31, -0.92879202843657130, 2.3620040291963270},
        {0.37, -16.311906501095690, 86.273271079699129}}},
      {"X*SQRT(4-X^2)",
       {{1.31, 0.37571353951763955, -3.2518087026060643},
        {0.37, 1.8958247395636334, -0.57141955101644112}}},
      {"LN(X)/X",
       {{1.31, 0.42536732287567148, -1.0942376111882836},
        {0.37, 14.567218943344536, -98.483891313204230}}},
      {"(X^2-1)/(X-2)",
       {{1.31, -5.3011972274732199, -18.264339789777449},
        {0.37, -0.12913545861718544, -1.3854422805118840}}},
      {"SQRT(X+1)-SQRT(X)",
       {{1.31, -0.10787618085063448, 0.095530521999413459},
        {0.37, -0.39481610766840597, 0.95489928621433878}}},
      {"X^X",
       {{1.31, 1.8089992971357267, 3.3847899996520627},
        {0.37, 0.0039786042679400340, 1.8708467868912490}}},
      {"SIN(X)*LN(X)",
       {{1.31, 0.80717227070496453, -0.43024401873479433},
        {0.37, 0.050370422441255225, 2.7576874677434982}}},
  };
  for (const CasCase& c : cases) {
    SCOPED_TRACE(c.function);
    const std::optional<GiNaC::ex> f = ginacExpression(readExpressionTree(c.function).tree);
    ASSERT_TRUE(f.has_value());
    const std::optional<std::string> first = teacherDerivativeText(*f, 1);
    const std::optional<std::string> second = teacherDerivativeText(*f, 2);
    ASSERT_TRUE(first && second);
    for (const CasValue& v : c.values) {
      EXPECT_NEAR(evalAt(*first, v.x), v.first, 1e-12 * std::fmax(1, std::fabs(v.first)));
      EXPECT_NEAR(evalAt(*second, v.x), v.second, 1e-12 * std::fmax(1, std::fabs(v.second)));
    }
  }
}

TEST(TeacherForm, FloatsThatAreDecimalsBecomeFractions) {
  const GiNaC::ex x = symbolX();
  const GiNaC::ex e = GiNaC::numeric(0.5) * x + GiNaC::pow(x, GiNaC::numeric(1.5));
  EXPECT_EQ(teacherText(exactRationals(e)), "X^(3/2)+X/2");
  EXPECT_EQ(teacherText(teacherForm(GiNaC::numeric(0.25) / x + 1)), "(4*X+1)/(4*X)");
}

// normal() gives a numerator either sign from run to run: N/D and
// -(-N)/D are written alike.
TEST(TeacherForm, EitherSignOfTheNumeratorGivesOneText) {
  const GiNaC::ex x = symbolX();
  const GiNaC::ex numerators[] = {
      2 * GiNaC::pow(x, 2) * GiNaC::log(x) - 3 * GiNaC::pow(x, 2) + 4 * x - 1,
      GiNaC::pow(x, 3) - x - 1,
      1 - GiNaC::log(x),
  };
  const GiNaC::ex denominators[] = {GiNaC::pow(x, 2) * GiNaC::pow(x - 1, 3), GiNaC::pow(x, 2), x};
  for (const GiNaC::ex& n : numerators) {
    for (const GiNaC::ex& d : denominators) {
      // Held, so that GiNaC's own choice of sign does not make them one.
      const GiNaC::ex asN = GiNaC::mul(GiNaC::exvector{n, GiNaC::pow(d, -1)}).hold();
      const GiNaC::ex asMinusN =
          GiNaC::mul(GiNaC::exvector{GiNaC::ex(-1), GiNaC::expand(-n), GiNaC::pow(d, -1)}).hold();
      const std::optional<std::string> plus = teacherText(asN);
      const std::optional<std::string> minus = teacherText(asMinusN);
      ASSERT_TRUE(plus && minus);
      EXPECT_EQ(*plus, *minus);
      EXPECT_NE(plus->front(), '-') << *plus;
    }
  }
}

TEST(TeacherForm, WhatTheLanguageCannotSay) {
  EXPECT_FALSE(teacherText(GiNaC::sqrt(GiNaC::ex(-1)) * symbolX()).has_value());
  EXPECT_FALSE(teacherText(GiNaC::sinh(symbolX())).has_value());
}

}  // namespace
