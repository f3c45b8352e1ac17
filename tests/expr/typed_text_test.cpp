#include "expr/typed_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "expr/compiled_expression.h"
#include "expr/expression_tree.h"
#include "expr/grammar.h"

namespace {

constexpr std::size_t kLimit = 40;
constexpr double kE = std::numbers::e;
constexpr double kPiValue = std::numbers::pi;

// A text as a student types it, what is stored, and then either its value at
// x (worked out by hand or from the closed form) or the position (from 1) at
// which its reading stops.
struct Case {
  std::string typed;
  std::string stored;
  double x;
  double value;      // when position is 0
  int position = 0;  // of the syntax error
};

const std::vector<Case>& typedCases() {
  static const std::vector<Case> cases = {
      // The decimal comma.
      {"0,5*x^2", "0.5*X^2", 2, 2},
      {"1,25+X", "1.25+X", 1, 2.25},
      // Bars: one where an operand is due opens, one after an operand closes
      // the innermost open one.
      {"|x^2-4|", "ABS(X^2-4)", 1, 3},
      {"|X|*|X-1|", "ABS(X)*ABS(X-1)", -2, 6},
      {"||X|-1|", "ABS(ABS(X)-1)", 0, 1},
      {"SIN|X|", "SINABS(X)", -kPiValue / 2, 1},
      {"|PI|-|-2|", "ABS(PI)-ABS(-2)", 0, kPiValue - 2},
      {"(|X|+1)", "(ABS(X)+1)", -3, 4},
      {"|(X+1)|*2", "ABS((X+1))*2", -3, 4},
      {"|2,5|", "ABS(2.5)", 0, 2.5},
      // The other spellings of the names; LOG is the natural logarithm.
      {"sen(x)", "SIN(X)", 1, std::sin(1.0)},
      {"tg(x)", "TAN(X)", 0.5, std::tan(0.5)},
      {"log(x)", "LN(X)", 100, std::log(100.0)},
      {"exp(x)", "ESP(X)", 1, kE},
      {"EXP(-X^2)", "ESP(-X^2)", 1, kE},
      {"cotg(x)", "COTAN(X)", 1, std::cos(1.0) / std::sin(1.0)},
      {"arctg(x)", "ARCTAN(X)", 1, kPiValue / 4},
      // PI, which stays PI.
      {"2*pi*x", "2*PI*X", 0.5, kPiValue},
      {"SIN(PI/2)", "SIN(PI/2)", 0, 1},
      {"SINPI", "SINPI", 0, std::sin(kPiValue)},
      {"X^PI", "X^PI", 2, std::pow(2.0, kPiValue)},
      {"PI^X", "PI^X", 2, kPiValue * kPiValue},
      // A missing ")" is an error just past the end; an absolute value left
      // open is one too.
      {"(X^2-1/(X-2)", "(X^2-1/(X-2)", 1, 0, 13},
      {"SIN(X", "SIN(X", 1, 0, 6},
      {"|X", "ABS(X", 1, 0, 6},
      {"X^2-1)/(X-2)", "X^2-1)/(X-2)", 1, 0, 6},
      // Where reading stops.
      {"^3-3*X", "^3-3*X", 1, 0, 1},
      {"X+*2", "X+*2", 1, 0, 3},
      {"SIN()", "SIN()", 1, 0, 5},
      {"2SIN(X)", "2SIN(X)", 1, 0, 2},
      {"SIN(X))", "SIN(X))", 1, 0, 7},
      {"COTAN(X)+B", "COTAN(X)+B", 1, 0, 10},
      {"2X", "2X", 1, 0, 2},
      // PI touching a digit, a point or an X.
      {"2PI", "2PI", 1, 0, 2},
      {"PIX", "PIX", 1, 0, 3},
      {"XPI", "XPI", 1, 0, 2},
      {"PI2", "PI2", 1, 0, 3},
      {"PI.5", "PI.5", 1, 0, 3},
  };
  return cases;
}

TEST(TypedText, StoredTextAndItsValueOrErrorPosition) {
  for (const Case& c : typedCases()) {
    SCOPED_TRACE(c.typed);
    const StoredFunction stored = storeFunctionText(c.typed, kLimit);
    ASSERT_EQ(stored.fault, TypedFault::None);
    EXPECT_EQ(stored.text, c.stored);
    bool syntaxError = false, defined = true, divisionByZero = false;
    const double value =
        evaluateSubstituted(stored.text, c.x, syntaxError, defined, divisionByZero);
    const TreeReading reading = readExpressionTree(stored.text);
    if (c.position == 0) {
      EXPECT_FALSE(syntaxError);
      EXPECT_NEAR(value, c.value, 1e-12 * std::fmax(1, std::fabs(c.value)));
      ASSERT_FALSE(reading.syntaxError);
      EXPECT_NEAR(evaluateTree(reading.tree, c.x).value, c.value,
                  1e-12 * std::fmax(1, std::fabs(c.value)));
      // The compiled form answers as the text does, to the bit.
      bool compiledError = true, compiledDefined = true, compiledDivision = false;
      const double compiled = evaluateCompiled(compileExpression(stored.text), c.x, compiledError,
                                               compiledDefined, compiledDivision);
      EXPECT_FALSE(compiledError);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(compiled), std::bit_cast<std::uint64_t>(value));
    } else {
      // The text path takes a glued X as a syntax error before any point.
      EXPECT_TRUE(syntaxError || firstGluedX(stored.text) != std::string::npos);
      EXPECT_TRUE(reading.syntaxError);
      EXPECT_EQ(reading.errorPosition, static_cast<std::size_t>(c.position));
    }
    // The whole text and the same text typed one character at a time (as
    // the function entry takes it) are stored alike, but for the case.
    std::string typed;
    for (char ch : c.typed) ASSERT_TRUE(appendTyped(typed, ch, kLimit)) << ch;
    for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(typed, c.stored);
  }
}

// What is not taken: a bar with no absolute value to close (also where the
// innermost open parenthesis is a plain one), a character of no function.
TEST(TypedText, RefusedCharacters) {
  struct Refusal {
    std::string typed;
    char refused;
  };
  const Refusal refusals[] = {
      {"X|", '|'}, {"|X|+X|", '|'}, {"|(X|", '|'}, {"SIN(X);", ';'}, {"y", 'y'}, {"X\t", '\t'},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.typed);
    const StoredFunction stored = storeFunctionText(r.typed, kLimit);
    EXPECT_EQ(stored.fault, TypedFault::Refused);
    EXPECT_EQ(stored.refused, r.refused);
    // The entry leaves such a character out and goes on.
    std::string line;
    for (char ch : r.typed.substr(0, r.typed.size() - 1)) appendTyped(line, ch, kLimit);
    const std::string before = line;
    EXPECT_FALSE(appendTyped(line, r.refused, kLimit));
    EXPECT_EQ(line, before);
  }
  EXPECT_EQ(storeFunctionText("  ", kLimit).fault, TypedFault::Empty);
  EXPECT_EQ(storeFunctionText(" X + 1 ", kLimit).text, "X+1");
}

// The limit counts what is stored, not what was typed.
TEST(TypedText, TheLimitCountsTheStoredText) {
  // 46 characters typed, 40 stored: LOG is LN.
  const std::string logs = "log(x)+log(x)+log(x)+log(x)+log(x)+log(x)+X^22";
  ASSERT_EQ(logs.size(), 46u);
  const StoredFunction fits = storeFunctionText(logs, kLimit);
  EXPECT_EQ(fits.fault, TypedFault::None);
  EXPECT_EQ(fits.text.size(), 40u);
  EXPECT_EQ(storeFunctionText(logs + "2", kLimit).fault, TypedFault::TooLong);
  // 27 typed, 48 stored: each bar pair is ABS( and ).
  const std::string bars = "|x|+|x|+|x|+|x|+|x|+|x|+|x|";
  EXPECT_EQ(storeFunctionText(bars, kLimit).fault, TypedFault::TooLong);
  // In the entry a bar that would pass the limit is not taken; a shorter
  // character still is.
  std::string line = std::string(38, '1') + "+";
  EXPECT_FALSE(appendTyped(line, '|', kLimit));
  EXPECT_TRUE(appendTyped(line, 'x', kLimit));
  EXPECT_EQ(line.size(), 40u);
  EXPECT_FALSE(appendTyped(line, '1', kLimit));
  // "LO" at 40 characters still takes the G that makes it "LN".
  line = std::string(37, '1') + "+LO";
  EXPECT_TRUE(appendTyped(line, 'g', kLimit));
  EXPECT_EQ(line, std::string(37, '1') + "+LN");
}

// Without refusals (the evaluator's command form): what cannot be taken
// stays for the evaluator to find.
TEST(TypedText, RewrittenTextKeepsWhatItCannotTake) {
  EXPECT_EQ(rewrittenFunctionText("0,5 + |x|"), "0.5 + ABS(x)");
  EXPECT_EQ(rewrittenFunctionText("X|"), "X|");
  EXPECT_EQ(rewrittenFunctionText("log(Y)"), "LN(Y)");
}

}  // namespace
