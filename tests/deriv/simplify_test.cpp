// The simplifier and the derivative text: the sign pass, the deletions and
// replacements where they keep the value, and the refusals.
#include "deriv/simplify.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "deriv/derive.h"

namespace {

struct Case {
  const char* input;
  const char* expected;
};

std::string simplified(std::string text) {
  simplify(text);
  return text;
}

TEST(Simplify, EmptyAndPatternFreeTexts) {
  EXPECT_EQ(simplified(""), "");
  for (const char* text : {"X", "COS(X)*(2)", "((0)*X+3)*2*(X)+0", "{(1)/X*X+LNX}*X^X", "1-2"})
    EXPECT_EQ(simplified(text), text);
}

// "-+" and "+-" lose their "+"; blanks go, but of two in a row one stays,
// since the position after a deletion is not tested again.
TEST(Simplify, SignAndBlankPass) {
  const Case cases[] = {
      {"(1)+-(1)", "(1)-(1)"},
      {"X-+X", "X-X"},
      {"+-X", "-X"},
      {"1 + 2", "1+2"},
      {"1  2", "1 2"},
      {"X--X", "X--X"},
      {" X", "X"},
      {"X+ -X", "X+-X"},
      // A sum's "-" before a power base is a sign, which binds more
      // tightly than "^": X+-X^2 is X+(-X)^2, not X-X^2.
      {"X+-X^2", "X+-X^2"},
      {"X+-(1)^2", "X+-(1)^2"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.expected) << c.input;
}

TEST(Simplify, Deletions) {
  const Case cases[] = {
      {"(1)*X", "X"},
      {"X*(1)", "X"},
      {"((1))*X", "X"},
      {"X*((1))", "X"},
      {"(X)^(1.0)", "(X)"},
      {"(1)+(1)*X", "(1)+X"},
      {"X-(1)*X^2", "X-X^2"},
      {"-(1)*2*(X)", "-2*(X)"},
      {"(((1))*X+((1))*X)", "2X"},
      // A function's argument, an exponent and a divisor stay.
      {"COS(1)*(0)", "COS(1)*(0)"},
      {"1/(1)*(0)", "1/(1)*(0)"},
      {"SIN((1))*(0)", "SIN((1))*(0)"},
      {"2^(1)*X", "2^(1)*X"},
      {"X/-(1)*10", "X/-(1)*10"},
      // So does a factor whose removal would change what a sign or a power
      // takes: -(1)*X^2 is -(X^2), -X^2 would be (-X)^2.
      {"-(1)*X^2", "-(1)*X^2"},
      {"-(1)*-2", "-(1)*-2"},
      {"X*(1)^2", "X*(1)^2"},
      {"X*((1))^(2.0)", "X*((1))^(2.0)"},
      // PI is one operand: the factor goes before it, not before its power.
      {"(-(1)*PI)", "(-PI)"},
      {"(-(1)*PI^2)", "(-(1)*PI^2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.expected) << c.input;
}

TEST(Simplify, Replacements) {
  const Case cases[] = {
      {"[X*X]", "(X^2)"},
      {"(X+X)", "2X"},
      {"3*(X+X)", "3*2X"},
      {"-(X+X)", "-2X"},
      {"SIN(X*X)", "SIN(X^2)"},
      // "2X" reads as 2*X: not where that would split the operand.
      {"SIN(X+X)", "SIN(X+X)"},
      {"1/(X+X)", "1/(X+X)"},
      {"2^(X+X)", "2^(X+X)"},
      {"(X+X)^2", "(X+X)^2"},
      {"X^-(X+X)", "X^-(X+X)"},
      {"1/-(X+X)", "1/-(X+X)"},
      // Braces stay, and a "(1)*" that the brackets' turn makes stays too.
      {"{(1)/X}", "{(1)/X}"},
      {"[(1)]*X", "((1))*X"},
  };
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.expected) << c.input;
}

// Texts after simplification, worked out by hand from the three stages.
TEST(DerivativeText, StatusTable) {
  const Case cases[] = {
      {"X", "(1)"},
      {"3", "0"},
      {"X^2", "2*(X)"},
      {"X^3", "3*(X)^(2.0)"},
      {"SIN(X^2)", "COS(X^2)*(2*(X))"},
      {"X*LN(X)", "(LN(X)+(1/(X))*X)"},
      {"3*X^2+1", "((0)*X+3)*2*(X)+0"},
      {"X*X", "2X"},
      {"X*X*X", "((2X)*X+(X^2))"},
      {"1/X", "((0)*X-1)/(X)^2"},
      {"COS(X)", "(-SIN(X))"},
      {"X+-X", "(1)-(1)"},
      {"X^X", "{(1)/X*X+LNX}*X^X"},
      {"ABS(X)", "Non posso derivare"},
  };
  for (const Case& c : cases) EXPECT_EQ(derivativeText(c.input), c.expected) << c.input;
}

TEST(DerivativeText, CorrectedShapes) {
  const Case cases[] = {
      {"SIN(1)", "COS(1)*(0)"},        {"ESP(1)", "ESP(1)*(0)"},
      {"LN(1)", "1/(1)*(0)"},          {"-X^2", "-2*(-X)"},
      {"X^2*X", "((2*(X))*X+X^2)"},    {"COTAN(X)", "(-1/(SIN(X))^2)"},
      {"X^-X", "{(1)/X*-X-LNX}*X^-X"},
  };
  for (const Case& c : cases) EXPECT_EQ(derivativeText(c.input), c.expected) << c.input;
}

// "ABS" is refused wherever it stands, before the engine runs; so is a
// derivation that failed.
TEST(DerivativeText, Refusals) {
  for (const char* expr : {"ABS(X)", "X+ABS(X)", "SINABS(X)", "XABSX", "2X", "X/0", "sin(x)"})
    EXPECT_EQ(derivativeText(expr), "Non posso derivare") << expr;
  // A refusal stays with its own text: the next one is derived afresh.
  EXPECT_EQ(derivativeText("X/0"), "Non posso derivare");
  EXPECT_EQ(derivativeText("X"), "(1)");
  EXPECT_EQ(rawDerivative("X^2"), std::optional<std::string>("(1)*2*(X)^(1.0)"));
  EXPECT_EQ(rawDerivative("ABS(X)"), std::nullopt);
}

}  // namespace
