#include "expr/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Case {
  std::string text;
  double value;
  bool syntaxError;
  bool defined;
  bool divisionByZero;
};

struct Answer {
  double value;
  bool syntaxError;
  bool defined;
  bool divisionByZero;
};

Answer run(const std::string& text) {
  Answer answer{0, false, true, false};
  answer.value = evaluate(text, answer.syntaxError, answer.defined, answer.divisionByZero);
  return answer;
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    const Answer answer = run(c.text);
    EXPECT_TRUE(std::isfinite(answer.value));
    EXPECT_NEAR(answer.value, c.value, 1e-12 * std::fmax(1.0, std::fabs(c.value)));
    EXPECT_EQ(answer.syntaxError, c.syntaxError);
    EXPECT_EQ(answer.defined, c.defined);
    EXPECT_EQ(answer.divisionByZero, c.divisionByZero);
  }
}

constexpr bool ok = false;  // syntaxError
constexpr bool bad = true;
constexpr bool def = true;  // defined
constexpr bool undef = false;
constexpr bool nodiv = false;  // divisionByZero
constexpr bool div0 = true;

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(Evaluator, GrammarAndPrecedence) {
  expectCases({
      {"8-3-2", 3, ok, def, nodiv},
      {"1+2*3", 7, ok, def, nodiv},
      {"(1+2)*3", 9, ok, def, nodiv},
      {"12/4/3", 1, ok, def, nodiv},
      {"2^3^2", 64, ok, def, nodiv},
      {"-2^2", 4, ok, def, nodiv},
      {"2^-1", 0.5, ok, def, nodiv},
      {"2*-3", -6, ok, def, nodiv},
      {"2--3", 5, ok, def, nodiv},
      {"-3*-2", 6, ok, def, nodiv},
      {"sin(1)", std::sin(1.0), ok, def, nodiv},
      {"SIN(1)", std::sin(1.0), ok, def, nodiv},
      {".5*2", 1, ok, def, nodiv},
      {"2*.5", 1, ok, def, nodiv},
      // A "0" goes in front of a point that begins the text, and only there.
      {".", 0, ok, def, nodiv},
      {".E5+1", 1, ok, def, nodiv},
      {"1+.", 1, bad, def, nodiv},
      {"+.", 0, bad, def, nodiv},
      {"+3", 3, ok, def, nodiv},
      // A group without its ")" is an error where the text ends.
      {"(1+2", 3, bad, def, nodiv},
      {"((2*(1+2", 6, bad, def, nodiv},
      {"SIN1", std::sin(1.0), ok, def, nodiv},
      {"SINSIN1", std::sin(std::sin(1.0)), ok, def, nodiv},
      {"SIN(1)^2+COS(1)^2", 1, ok, def, nodiv},
      {"2e2", 200, ok, def, nodiv},
  });
}

TEST(Evaluator, SyntaxErrors) {
  expectCases({
      // Reading stops at a character no rule takes; the value read so far stands.
      {"(1+2))", 3, bad, def, nodiv},
      {"1 + 2", 1, bad, def, nodiv},
      {"X+1", 0, bad, def, nodiv},
      {"2SIN(1)", 2, bad, def, nodiv},
      {"2(3)", 2, bad, def, nodiv},
      {"2X", 2, bad, def, nodiv},
      {"1\r+5", 1, bad, def, nodiv},  // a carriage return is not the end
      {"++3", 3, bad, def, nodiv},
      // A missing or unreadable operand is an error and counts as 0.
      {"", 0, bad, def, nodiv},
      {"2+", 2, bad, def, nodiv},
      {"2**3", 0, bad, def, nodiv},
      {"--1.5", -1.5, bad, def, nodiv},
      {"(+3)", 3, bad, def, nodiv},
      {"SIN-1", -1, bad, def, nodiv},
      {"2*+3", 3, bad, def, nodiv},
      {"ABS", 0, bad, def, nodiv},
      {"-", 0, bad, def, nodiv},
      {"()", 0, bad, def, nodiv},
      // The domain rules still apply to what was read before the error.
      {"LN(0)+", 0, bad, undef, nodiv},
      // An unreadable divisor counts as a zero divisor.
      {"6/", 6, bad, def, div0},
  });
}

TEST(Evaluator, NumberTokens) {
  expectCases({
      {"1.0000000000E+00", 1, ok, def, nodiv},
      {"-5.0000000000E-01", -0.5, ok, def, nodiv},
      {"2.5000000000E+02", 250, ok, def, nodiv},
      {"2E2", 200, ok, def, nodiv},
      {"2E+1", 20, ok, def, nodiv},
      {"1E12*1E-12", 1, ok, def, nodiv},
      {".5", 0.5, ok, def, nodiv},
      {"5.", 5, ok, def, nodiv},
      {"007", 7, ok, def, nodiv},
      {"123456789012345/1E14", 1.23456789012345, ok, def, nodiv},
      {"1234567890123456789/1E18", 1.234567890123456789, ok, def, nodiv},
      {"12345678901234567890123/1E22", 1.2345678901234567890123, ok, def, nodiv},
      // Tokens that are no numbers are 0 and a syntax error: the wrong form,
      {"1.2.3", 0, bad, def, nodiv},
      {"1..2", 0, bad, def, nodiv},
      {"2E", 0, bad, def, nodiv},
      {"2E+", 0, bad, def, nodiv},
      {"4E2.5", 0, bad, def, nodiv},
      {"1+2E+", 1, bad, def, nodiv},
      {"2E.5", 0, bad, def, nodiv},
      {"1E5.5", 0, bad, def, nodiv},
      {"2*1.2.3+5", 5, bad, def, nodiv},
      // the exponent runs over any one character after E, then digits,
      {"3+1EX2", 3, bad, def, nodiv},
      // exponents outside -63..63 and values outside the real type's range
      // (2.94E-39 to 1.70E38).
      {"1E64+1", 1, bad, def, nodiv},
      {"1E-64+1", 1, bad, def, nodiv},
      {"1E63+1", 1, bad, def, nodiv},
      {"2+1E39", 2, bad, def, nodiv},
      {"1E39/1E38", 0, bad, def, nodiv},
      {"2E38", 0, bad, def, nodiv},
      {"1E-39", 0, bad, def, nodiv},
      {"1E-38*1E38", 1, ok, def, nodiv},
      {"0.3E-38*1E38", 0.3, ok, def, nodiv},
      {"0.2E-38*1E38", 0, bad, def, nodiv},
      {"1E-39*1E38", 0, bad, def, nodiv},
      {"1E39/1E37", 0, bad, def, nodiv},
      {"0.17E39/1E38", 1.7, ok, def, nodiv},
      {"1.7E38/1E38", 1.7, ok, def, nodiv},
      {"1E-63*0+3", 3, bad, def, nodiv},
      {"0E99", 0, bad, def, nodiv},
      {"0.0000E-63", 0, ok, def, nodiv},
  });
}

TEST(Evaluator, DivisionByZero) {
  expectCases({
      {"6/0", 6, ok, def, div0},
      {"6/0*2", 12, ok, def, div0},
      {"6/(1-1)", 6, ok, def, div0},
      {"6/-0", 6, ok, def, div0},
      // The division inside TAN and COTAN is no "/".
      {"COTAN(0)", 0, ok, undef, nodiv},
  });
}

TEST(Evaluator, Functions) {
  expectCases({
      {"ABS(-3)", 3, ok, def, nodiv},
      {"ABS-3", -3, bad, def, nodiv},  // ABS of a missing operand, minus 3
      {"SQRT(16)", 4, ok, def, nodiv},
      {"SQRT16", 4, ok, def, nodiv},
      {"SQRTSQRT16", 2, ok, def, nodiv},
      {"SQR(-3)", 9, ok, def, nodiv},
      {"SQR3", 9, ok, def, nodiv},
      {"COS(0)", 1, ok, def, nodiv},
      {"TAN(1)", std::sin(1.0) / std::cos(1.0), ok, def, nodiv},
      {"TAN(0)", 0, ok, def, nodiv},
      {"COTAN(1)", std::cos(1.0) / std::sin(1.0), ok, def, nodiv},
      {"cotan(0.5)", std::cos(0.5) / std::sin(0.5), ok, def, nodiv},
      {"ARCTAN(1)", std::atan(1.0), ok, def, nodiv},
      {"LN(1)", 0, ok, def, nodiv},
      {"LN(ESP(2))", 2, ok, def, nodiv},
      {"ESP(1)", std::exp(1.0), ok, def, nodiv},
      {"ESP(5)", std::exp(5.0), ok, def, nodiv},
      {"ESP(-9.99)", std::exp(-9.99), ok, def, nodiv},
      // Domain rules: the argument stands in place of the value.
      {"SQRT(-4)", -4, ok, undef, nodiv},
      {"LN(0)", 0, ok, undef, nodiv},
      {"LN(-2)", -2, ok, undef, nodiv},
      {"ESP(10)", 10, ok, undef, nodiv},
      {"ESP(-10)", -10, ok, undef, nodiv},
      // Passes the ESP rule, but 21807.3 is above 480.
      {"ESP(9.99)", std::exp(9.99), ok, undef, nodiv},
      {"COSIN1", 1, bad, def, nodiv},  // COS of a missing operand
  });
}

TEST(Evaluator, MagnitudeLimit) {
  expectCases({
      {"480", 480, ok, def, nodiv},
      {"-480", -480, ok, def, nodiv},
      {"480.01", 480.01, ok, undef, nodiv},
      {"-480.01", -480.01, ok, undef, nodiv},
      {"2E5", 2e5, ok, undef, nodiv},
  });
}

TEST(Evaluator, PowerRule) {
  expectCases({
      {"2^200", 2, ok, undef, nodiv},
      {"2^122", std::pow(2.0, 122), ok, undef, nodiv},  // 84.6 passes; the value is above 480
      {"0.5^-200", 0.5, ok, undef, nodiv},
      // At the limit: 122.6 ln 2 = 84.98 passes, 122.7 ln 2 = 85.05 does not.
      {"2^122.6", std::pow(2.0, 122.6), ok, undef, nodiv},
      {"2^122.7", 2, ok, undef, nodiv},
      {"0.5^-122.6", std::pow(2.0, 122.6), ok, undef, nodiv},
      {"(-1)^(1E30*1E30)", 1, ok, def, nodiv},
      // A subnormal base, 1E-38^8 * 1E-19 = 1E-323 (to within its last bit):
      // ln of it is -323 ln 10 = -743.7, so e = 0.1155 gives 85.9, past the
      // limit, and e = 0.1 gives 74.4, within it: 10^-32.3 = 5.0E-33.
      {"(1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-19)^0.1155", 1e-323, ok, undef, nodiv},
      {"(1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-38*1E-19)^0.1", 5.0e-33, ok, def, nodiv},
      // A negative base: a whole exponent gives the sign of its parity; any
      // other, read as p/q in lowest terms, the real root when q is odd.
      {"(-2)^3", -8, ok, def, nodiv},
      {"(-2)^2", 4, ok, def, nodiv},
      {"(-2)^0", 1, ok, def, nodiv},
      {"(-2)^-1", -0.5, ok, def, nodiv},
      {"(-2)^-2", 0.25, ok, def, nodiv},
      {"(-8)^(1/3)", -2, ok, def, nodiv},
      {"(-8)^(2/3)", 4, ok, def, nodiv},
      {"(-8)^(4/3)", 16, ok, def, nodiv},
      {"(-8)^(5/3)", -32, ok, def, nodiv},
      {"(-8)^(-1/3)", -0.5, ok, def, nodiv},
      {"(-32)^0.2", -2, ok, def, nodiv},
      {"(-32)^0.4", 4, ok, def, nodiv},
      // No real value: an even q, or no q up to 1000 within 1e-9.
      {"(-4)^0.5", 2, ok, undef, nodiv},
      {"(-4)^1.5", 8, ok, undef, nodiv},
      {"(-2)^2.5", std::pow(2.0, 2.5), ok, undef, nodiv},
      {"(-8)^0.333", std::pow(8.0, 0.333), ok, undef, nodiv},
      {"(-2)^(1/1001)", std::pow(2.0, 1.0 / 1001), ok, undef, nodiv},
      {"(-2)^(1/999)", -std::pow(2.0, 1.0 / 999), ok, def, nodiv},
      {"0^0", 0, ok, def, nodiv},
      {"0^2", 0, ok, def, nodiv},
      {"0^0.5", 0, ok, def, nodiv},
      {"0^-1", 0, ok, undef, nodiv},
      {"0^-0.5", 0, ok, undef, nodiv},
      {"(1-1)^-2", 0, ok, undef, nodiv},
      {"2^0.5", std::sqrt(2.0), ok, def, nodiv},
      // The parity test holds for integers beyond 32 bits.
      {"(-1)^2147483648", 1, ok, def, nodiv},
      {"(-1)^2147483649", -1, ok, def, nodiv},
      {"(-1)^4294967297", -1, ok, def, nodiv},
      // The tolerance is relative to |e|: 3E6 * 1E-9 = 0.003 takes
      // -3000001.001 as -3000001, odd; 3000000.5 is 6000001/2, an even q.
      {"(-1)^-3000001.001", -1, ok, def, nodiv},
      {"(-1)^-3000000.002", 1, ok, def, nodiv},
      {"(-1)^3000000.5", 1, ok, undef, nodiv},
      // From 2^53 on every whole number counts as even.
      {"(-1)^1E38", 1, ok, def, nodiv},
      {"(-1)^-1E38", 1, ok, def, nodiv},
  });
}

TEST(Evaluator, ResultsThatAreNotFiniteAreUndefined) {
  const std::string big = "SQR(SQR(SQR(1E38)))*1E4";  // 1E308
  expectCases({
      {"SQR(SQR(SQR(SQR(1E38))))", 1e304, ok, undef, nodiv},
      {big + "+" + big, 1e308, ok, undef, nodiv},
      {"-" + big + "-" + big, -1e308, ok, undef, nodiv},
      {big + "*10", 1e308, ok, undef, nodiv},
      {"SQR(SQR(SQR(1E38)))/1E-38", 1e304, ok, undef, nodiv},
      // The step is skipped and reading goes on.
      {big + "*10*0+1", 1, ok, undef, nodiv},
      {"COTAN(0)+1", 1, ok, undef, nodiv},
      {"COTAN(-0)", 0, ok, undef, nodiv},
  });
}

TEST(Evaluator, FlagsBelongToTheCaller) {
  bool syntaxError = true;
  bool defined = false;
  bool divisionByZero = true;
  EXPECT_EQ(evaluate("1+1", syntaxError, defined, divisionByZero), 2);
  EXPECT_FALSE(syntaxError);    // written by every call
  EXPECT_FALSE(defined);        // only ever cleared
  EXPECT_TRUE(divisionByZero);  // only ever set
}

TEST(Evaluator, NestingIsBoundedWithoutExhaustingTheStack) {
  const int limit = kMaxNestingDepth;
  expectCases({
      {repeated("(", limit) + "2" + repeated(")", limit), 2, ok, def, nodiv},
      {repeated("(", limit + 1) + "2" + repeated(")", limit + 1), 0, bad, def, nodiv},
      {repeated("ABS", limit) + "2", 2, ok, def, nodiv},
      {repeated("ABS", limit + 1) + "2", 0, bad, def, nodiv},
      {repeated("-(", limit) + "2" + repeated(")", limit), 2, ok, def, nodiv},
      {repeated("(", 200000), 0, bad, def, nodiv},
      {repeated("SIN", 200000) + "1", 0, bad, def, nodiv},
      {repeated("-(", 200000) + "1", 0, bad, def, nodiv},
  });
}

TEST(Evaluator, LongTextsAreReadWhole) {
  // Far beyond 255 characters, as after substituting many number texts.
  std::string text = "1";
  for (int i = 0; i < 100; ++i) text += "+(-1.0000000000E+00)*(-1.0000000000E+00)";
  expectCases({{text, 101, ok, def, nodiv}});
}

}  // namespace

namespace {

std::string replaced(std::string text, const std::string& number) {
  for (std::size_t at = text.find('N'); at != std::string::npos; at = text.find('N', at))
    text.replace(at, 1, number);
  return text;
}

// The plotter's number texts are recognised whole, alone and as "(N)", "(-N)"
// and "((-N))"; the same number written with one more decimal goes the
// general way, and both must give the same value and flags.
TEST(Evaluator, PlotterNumbersReadAsAnyNumber) {
  const std::string wrappers[] = {
      "N",      "-N",       "(N)",      "(-N)",   "((N))",    "((-N))",  "(((-N)))",
      "((-N)",  "(-N",      "((-N)))",  "(-N)^2", "((-N))^3", "((-N)2)", "(-N)N",
      "SIN(N)", "LN((-N))", "N2",       "N.5",    "(N.)",     "((-N).)", "(-(N))",
      "2*-N",   "(N+N)",    "((-N)*N)", "N*(-N)", "(-N)(N)",  "-(-N)",   "ESP((N))",
  };
  const std::string numbers[][2] = {
      {"9.9850000000E+00", "9.98500000000E+00"}, {"1.0000000000E-03", "1.00000000000E-03"},
      {"0.0000000000E+00", "0.00000000000E+00"}, {"4.5000000000e+01", "4.50000000000e+01"},
      {"1.2345678901E+32", "1.23456789010E+32"}, {"1.2345678901E+33", "1.23456789010E+33"},
      {"1.2345678901E-12", "1.23456789010E-12"}, {"1.2345678901E-13", "1.23456789010E-13"},
  };
  for (const auto& number : numbers) {
    for (const std::string& wrapper : wrappers) {
      const std::string fast = replaced(wrapper, number[0]);
      const std::string general = replaced(wrapper, number[1]);
      SCOPED_TRACE(fast);
      const Answer a = run(fast);
      const Answer b = run(general);
      EXPECT_EQ(a.value, b.value);
      EXPECT_EQ(a.syntaxError, b.syntaxError);
      EXPECT_EQ(a.defined, b.defined);
      EXPECT_EQ(a.divisionByZero, b.divisionByZero);
    }
  }
}

TEST(Evaluator, GroupOfOneNumberKeepsTheNestingLimit) {
  const int limit = kMaxNestingDepth;
  const std::string number = "(-1.0000000000E+00)";
  expectCases({
      {repeated("(", limit - 1) + number + repeated(")", limit - 1), -1, ok, def, nodiv},
      {repeated("(", limit - 1) + "(" + number + ")" + repeated(")", limit - 1), 0, bad, def,
       nodiv},
      {repeated("(", limit) + number + repeated(")", limit), 0, bad, def, nodiv},
  });
}

}  // namespace
