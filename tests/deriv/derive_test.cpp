// The derivative engine: raw texts of derive, its operand helpers, the
// refusals, the capacity and the depth of nesting.
#include "deriv/derive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "deriv/simplify.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

struct Case {
  const char* input;
  const char* expected;
};

// The last derivation's answer, for the checks that follow a derived call.
Derivation last;

std::string derived(const std::string& text) {
  last = derive(text);
  return last.text;
}

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += piece;
  return text;
}

// Raw texts of the templates, worked out by hand from the rules.
TEST(Derive, TemplateTable) {
  const Case cases[] = {
      {"X", "(1)"},
      {"3", "0"},
      {"2.5", "0"},
      {"X-3", "(1)-0"},
      {"-X", "-(1)"},
      {"X^2", "(1)*2*(X)^(1.0)"},
      {"X^(1/2)", "(1)*(1/2)*(X)^(-0.5)"},
      {"3*X^2+1", "((0)*X+((1))*3)*2*(X)^(1.0)+0"},
      {"SIN(X^2)", "COS(X^2)*((1)*2*(X)^(1.0))"},
      {"X*LN(X)", "(((1))*LN(X)+(1/(X)*((1)))*X)"},
      {"X*X*X", "(((((1))*X+((1))*X))*X+((1))*[X*X])"},
      {"X/2", "(((1))*2-(0)*X)/(2)^2"},
      {"1+X/2", "0+(((1))*2-(0)*X)/(2)^2"},
      {"SIN(X)/X", "((COS(X)*((1)))*X-((1))*SIN(X))/(X)^2"},
      {"SIN(X)^2", "COS(X)*((1))*2*(SIN(X))^(1.0)"},
      {"LN(LN(X))", "1/(LN(X))*(1/(X)*((1)))"},
      {"X^X", "{(1)/X*X+(1)*LNX}*X^X"},
      {"2^X", "{0/2*X+(1)*LN2}*2^X"},
      {"X^SIN(X)", "{(1)/X*SIN(X)+COS(X)*((1))*LNX}*X^SIN(X)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derived(c.input), c.expected) << c.input;
    EXPECT_FALSE(last.refused) << c.input;
  }
}

// One rule per function name, on the argument (X). COTAN has its own rule,
// -1/SIN^2 of the argument, instead of the TAN rule on its last letters.
TEST(Derive, FunctionRules) {
  const Case cases[] = {
      {"LN(X)", "1/(X)*((1))"},           {"ESP(X)", "ESP(X)*((1))"},
      {"COS(X)", "(-SIN(X))*((1))"},      {"SIN(X)", "COS(X)*((1))"},
      {"TAN(X)", "(1+(TAN(X))^2)*((1))"}, {"COTAN(X)", "(-1/(SIN(X))^2)*((1))"},
      {"SQR(X)", "2*(X)*((1))"},          {"SQRT(X)", "(1/2)*(X)^(-1/2)*((1))"},
      {"ARCTAN(X)", "1/(1+(X)^2)*((1))"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.input), c.expected) << c.input;
}

// Shapes whose literal templates gave a wrong derivative. Each operand is
// the whole power, group or signed operand that the evaluator reads there:
// the right operand of "*" or "/" is a whole power ("X^2"), an exponent is
// one signed operand ("-1"), the base of a power is the whole power to its
// left ("X^2" in "X^2^3", "-X" in "-X^2", which the evaluator reads as
// (-X)^2), groups keep their parentheses.
TEST(Derive, WholeOperands) {
  const Case cases[] = {
      {"X^2*X", "(((1)*2*(X)^(1.0))*X+((1))*X^2)"},
      {"X*X^2", "(((1))*X^2+((1)*2*(X)^(1.0))*X)"},
      {"(X+1)^2", "((1)+0)*2*((X+1))^(1.0)"},
      {"X*-2", "(((1))*-2+(-0)*X)"},
      {"X^-1", "(1)*-1*(X)^(-2.0)"},
      {"1/X^2", "((0)*X^2-((1)*2*(X)^(1.0))*1)/(X^2)^2"},
      {"X-(X-X)", "(1)-((1)-(1))"},
      {"-(1/8-X)", "-(((0)*8-(0)*1)/(8)^2-(1))"},
      {"-X^2", "-(1)*2*(-X)^(1.0)"},
      {"-X*X", "((-(1))*X+((1))*-X)"},
      {"X^2^3", "(1)*2*(X)^(1.0)*3*(X^2)^(2.0)"},
      {"X*3^3", "(((1))*3^3+(0*3*(3)^(2.0))*X)"},
      {"SINX^2", "COSX*((1))*2*(SINX)^(1.0)"},
      {"X^X^2", "{(1)/X*X+(1)*LNX}*X^X*2*(X^X)^(1.0)"},
      {"X^-X", "{(1)/X*-X+-(1)*LNX}*X^-X"},
      // LN takes one operand: a base with a sign or a power is bracketed.
      {"-X^X", "{-(1)/-X*X+(1)*LN(-X)}*-X^X"},
      {"X^2^X", "{(1)*2*(X)^(1.0)/X^2*X+(1)*LN(X^2)}*X^2^X"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derived(c.input), c.expected) << c.input;
    EXPECT_FALSE(last.refused) << c.input;
  }
}

// The templates leave out a group's parentheses; they come back only where
// the derivative of the group adds or subtracts at its top and would
// otherwise mix with what stands around it: after a minus, before a power's
// "*" or "/", before the "*LN" of a variable exponent. Worked out by hand.
TEST(Derive, GroupParentheses) {
  const Case cases[] = {
      // The templates' own texts.
      {"(X)", "(1)"},
      {"X+(X)", "(1)+(1)"},
      {"SIN((X))", "COS((X))*((1))"},
      {"2*(X+1)", "((0)*(X+1)+((1)+0)*2)"},
      {"(X+1)*(X-1)", "(((1)+0)*(X-1)+((1)-0)*(X+1))"},
      {"1/(X+1)", "((0)*(X+1)-((1)+0)*1)/((X+1))^2"},
      {"X/(X^2+1)", "(((1))*(X^2+1)-((1)*2*(X)^(1.0)+0)*X)/((X^2+1))^2"},
      {"1-(X+1)*X", "0-(((1)+0)*X+((1))*(X+1))"},
      {"(-X)^2", "-(1)*2*((-X))^(1.0)"},
      {"-(X^2)", "-(1)*2*(X)^(1.0)"},
      // Where they would be wrong: -(1)+(1) is 0, (1)+0*2*... is 1+2X.
      {"-(X+X)", "-((1)+(1))"},
      {"(X+1)^2", "((1)+0)*2*((X+1))^(1.0)"},
      {"((X+1))^2", "((1)+0)*2*(((X+1)))^(1.0)"},
      {"1-(X+X)", "0-((1)+(1))"},
      {"X+(X)-(X+X)", "(1)+(1)-((1)+(1))"},
      {"-(-X)", "-(-(1))"},
      {"X^(X+1)", "{(1)/X*(X+1)+((1)+0)*LNX}*X^(X+1)"},
      {"(X+1)^X", "{((1)+0)/(X+1)*X+(1)*LN(X+1)}*(X+1)^X"},
      // Terms that cancel: the templates' text has the right value, so it
      // stays although its group would need parentheses in general.
      {"-(X+0*X)", "-(1)+((0)*X+((1))*0)"},
      {"1-(X+1)", "0-(1)+0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derived(c.input), c.expected) << c.input;
    EXPECT_FALSE(last.refused) << c.input;
  }
}

// After a constant factor the scan derives c*X and then its powers, which
// gives (c*X)' * n*X^(n-1) = c*n*X^(n-1); the product stays marked as one
// operand for what follows.
TEST(Derive, ConstantFactorBeforePowersOfX) {
  const Case cases[] = {
      {"3*X^2*X", "((((0)*X+((1))*3)*2*(X)^(1.0))*X+((1))*[3*X^2])"},
      {"2*X^2^3", "((0)*X+((1))*2)*2*(X)^(1.0)*3*(X^2)^(2.0)"},
      // A variable exponent or a factor with X takes the whole power.
      {"2*X^X", "((0)*X^X+({(1)/X*X+(1)*LNX}*X^X)*2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.input), c.expected) << c.input;
}

// The evaluator gives a power of a negative base its sign from the exponent
// read as a fraction, so B^(n-1) keeps the right sign for every whole n and
// every fraction with an odd denominator, and the even roots (1/4, 1.5) have
// no value there at all. The exponent minus one has as many decimals as it
// needs.
TEST(Derive, ConstantExponents) {
  const Case cases[] = {
      {"X^3", "(1)*3*(X)^(2.0)"},
      {"X^(1/4)", "(1)*(1/4)*(X)^(-0.75)"},
      {"X^(7/3)", "(1)*(7/3)*(X)^(1.33333333333)"},
      {"X^0", "(1)*0*(X)^(-1.0)"},
      {"X^(1/3)", "(1)*(1/3)*(X)^(-0.66666666667)"},
      {"X^1.5", "(1)*1.5*(X)^(0.5)"},
      {"X^1", "(1)*1"},
  };
  for (const Case& c : cases) EXPECT_EQ(derived(c.input), c.expected) << c.input;
}

// Powers of a negative X against the closed forms of their derivatives: the
// real odd roots and whole powers of any sign, at x = -2.7.
TEST(Derive, NegativeBasesAgreeWithClosedForms) {
  const double x = -2.7, root = std::cbrt(x);
  const struct {
    const char* function;
    double slope;
  } rows[] = {
      {"X^(1/3)", 1 / (3 * root * root)},
      {"X^(2/3)", 2 / (3 * root)},
      {"X^(4/3)", 4 * root / 3},
      {"X^(5/3)", 5 * root * root / 3},
      {"X^(-1/3)", -1 / (3 * root * root * root * root)},
      {"X^-1", -1 / (x * x)},
      {"X^-2", -2 / (x * x * x)},
      {"X^3", 3 * x * x},
      {"X^0", 0},
      {"(2*X)^(1/3)", 2 / (3 * std::cbrt(2 * x) * std::cbrt(2 * x))},
  };
  for (const auto& r : rows) {
    const std::string shown = derivativeText(r.function);
    bool syntaxError = false, defined = true, divisionByZero = false;
    const double value =
        evaluate(substituteX(shown, "(-2.7)"), syntaxError, defined, divisionByZero);
    EXPECT_FALSE(syntaxError) << r.function << " -> " << shown;
    EXPECT_TRUE(defined) << r.function << " -> " << shown;
    EXPECT_NEAR(value, r.slope, 1e-9 * std::max(1.0, std::fabs(r.slope)))
        << r.function << " -> " << shown;
  }
}

// What else the evaluator reads: a function of an operand without
// parentheses, one leading "+", numbers with an exponent, the constant PI
// (a number to the engine: its derivative is 0).
TEST(Derive, OtherReadableForms) {
  const Case cases[] = {
      {"SINX", "COSX*((1))"},
      {"LNSINX", "1/SINX*(COSX*((1)))"},
      {"+X*X", "+(((1))*X+((1))*X)"},
      {"2E1*X", "((0)*X+((1))*2E1)"},
      {"2E-1*X", "((0)*X+((1))*2E-1)"},
      {"PI", "0"},
      {"PI*X", "((0)*X+((1))*PI)"},
      {"SIN(PI*X)", "COS(PI*X)*(((0)*X+((1))*PI))"},
      {"X^PI", "(1)*PI*(X)^(2.1415926536)"},
      {"PI-X", "0-(1)"},
      {"PI-X^2", "0-(1)*2*(X)^(1.0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derived(c.input), c.expected) << c.input;
    EXPECT_FALSE(last.refused) << c.input;
  }
}

// A group without its ")" is no function, nor is a PI glued to a number or
// an X.
TEST(Derive, UnclosedGroupsAndGluedPiAreRefused) {
  for (const char* text : {"SIN(X", "(X+1", "((X)", "2PI*X", "PIX", "XPI", "PI.5"}) {
    derived(text);
    EXPECT_TRUE(last.refused) << text;
  }
}

// Texts the evaluator does not read (they never plot, also "2X" whatever
// the view), "ABS", divisions by
// zero (the evaluator skips them, so the quotient rule would not hold), and
// a variable power of a constant base of 0 or less.
TEST(Derive, Refusals) {
  for (const char* text :
       {"", "2X", "X2", "XX", ".X", "X.5", "2+", "X**X", "SIN-X", "(X))", "sin(x)", "X Y", "2E*X",
        "2E-*X", "2EP-1", "ABS(X)", "X/0", "X/(1-1)", "X/(X-X)", "0^X", "-2^X",
        // An X glued to a number, a point, an E or an X.
        "2X+1", "3X^2", "2.5X", "XE2", "2EX", "X*2X", "SIN(X)XX"}) {
    derived(text);
    EXPECT_TRUE(last.refused) << text;
  }
}

// The output is not cut after 100 characters: the last "+X" is derived too.
TEST(Derive, LongOutputIsWhole) {
  const std::string text = derived("SIN(X)*COS(X)*TAN(X)+X+X");
  EXPECT_EQ(text,
            "((((COS(X)*((1)))*COS(X)+((-SIN(X))*((1)))*SIN(X)))*TAN(X)+((1+(TAN(X))^2)*((1)))*"
            "[SIN(X)*COS(X)])+(1)+(1)");
  EXPECT_FALSE(last.refused);
}

// An output that reaches 255 characters fails the derivation.
TEST(Derive, CapacityFails) {
  const std::string text = derived("SIN(X)*COS(X)*TAN(X)*LN(X)*ESP(X)*SQR(X)");
  EXPECT_TRUE(last.refused);
  EXPECT_LE(text.size(), 255u);
  // n terms X give 4n - 1 characters: "(1)" each and the n - 1 signs.
  derived(repeated("X+", 63) + "X");
  EXPECT_TRUE(last.refused);
  EXPECT_EQ(derived(repeated("X+", 62) + "X").size(), 251u);
  EXPECT_FALSE(last.refused);
}

// Nine nested functions in 37 characters: each level is 1/A*(A').
TEST(Derive, NineNestedFunctions) {
  std::string text = "X", expected = "(1)";
  for (int level = 0; level < 9; ++level) {
    expected = "1/(" + text + ")*(" + expected + ")";
    text = "LN(" + text + ")";
  }
  ASSERT_EQ(text.size(), 37u);
  EXPECT_EQ(derived(text), expected);
  EXPECT_FALSE(last.refused);
}

// Deep nesting through the engine directly ends in a refusal, never in an
// exhausted stack; groups are scanned without nesting calls at all (and
// add nothing around a lone X).
TEST(Derive, DeepNestingIsRefused) {
  derived(repeated("LN", 120) + "X");
  EXPECT_TRUE(last.refused);
  derived(repeated("SIN(", 60) + "X" + repeated(")", 60));
  EXPECT_TRUE(last.refused);
  derived(repeated("SIN(", 2000) + "X");
  EXPECT_TRUE(last.refused);
  EXPECT_EQ(derived(repeated("(", 120) + "X" + repeated(")", 120)), "(1)");
  EXPECT_FALSE(last.refused);
}

// The operand texts, positions counted from 1 (p is the operator's).
TEST(Operands, LeftOperand) {
  struct Row {
    const char* text;
    int p;
    const char* expected;
  };
  const Row rows[] = {
      {"X*X", 2, "X"},         {"X^2*X", 4, "X^2"},
      {"[X*X]*X", 6, "[X*X]"}, {"SIN(X)/X", 7, "SIN(X)"},
      {"1+-X*X", 5, "-X"},     {"1-X*X", 4, "X"},
      {"2E-1*X", 5, "2E-1"},   {"SINSINX^2", 8, "SINSINX"},
      {"2^-X^2", 5, "2^-X"},   {"*X", 1, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(leftOperand(r.text, r.p), r.expected) << r.text;
}

TEST(Operands, RightOperand) {
  struct Row {
    const char* text;
    int p;
    const char* expected;
  };
  const Row rows[] = {
      {"X*X", 2, "X"},         {"X*-2^2", 2, "-2^2"}, {"X*SIN(X)^2^3+1", 2, "SIN(X)^2^3"},
      {"X/2E-1+X", 2, "2E-1"}, {"X*LNX", 2, "LNX"},   {"X*(X+1)*X", 2, "(X+1)"},
      {"X*+X", 2, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(rightOperand(r.text, r.p), r.expected) << r.text;
}

TEST(Operands, ArgumentText) {
  struct Row {
    const char* text;
    int p;
    const char* expected;
  };
  const Row rows[] = {
      {"SIN(X^2)+1", 3, "(X^2)"}, {"SINX^2", 3, "X"}, {"LNSIN(X)", 2, "SIN(X)"},
      {"SIN2.5", 3, "2.5"},       {"SIN-X", 3, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(argumentText(r.text, r.p), r.expected) << r.text;
}

}  // namespace
