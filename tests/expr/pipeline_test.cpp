// The number texts against the C library's correctly rounded printf, and
// the plotter's and the integral's path (number text, substitution,
// evaluation) over every x of the base view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

// The x of the plotter in the base view: -10 + 0.005, then 0.01 more before
// each point, up to the first x beyond 10.
std::vector<double> baseViewXs() {
  std::vector<double> xs;
  double x = -10 + 0.005;
  do {
    x += 0.01;
    xs.push_back(x);
  } while (x <= 10);
  return xs;
}

// Digits 12 to 15 of the value: near 5000 the shortest decimal can round
// otherwise than the stored binary value.
int digitsAfterEleven(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.20e", std::fabs(value));
  // d.dddddddddd|dddd...: the 11 digits are text[0] and text[2..11].
  return std::atoi(std::string(text + 12, 4).c_str());
}

// The scientific form by printf, which rounds the stored binary value.
std::string printfScientific(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10E", value);
  std::string result = text;
  if (value >= 0) result.insert(0, " ");
  return result;
}

struct Answer {
  double value;
  bool syntaxError;
  bool defined;
};

Answer evaluateAt(const std::string& expr, const std::string& numberText) {
  Answer answer{0, false, true};
  bool divisionByZero = false;
  answer.value =
      evaluate(substituteX(expr, numberText), answer.syntaxError, answer.defined, divisionByZero);
  return answer;
}

TEST(Pipeline, BaseViewHasTwoThousandPoints) {
  const std::vector<double> xs = baseViewXs();
  ASSERT_EQ(xs.size(), 2000u);
  EXPECT_NEAR(xs.front(), -9.985, 1e-12);
  EXPECT_NEAR(xs.back(), 10.005, 1e-12);
}

TEST(Pipeline, ScientificTextsMatchPrintfAwayFromHalves) {
  std::vector<double> values = baseViewXs();
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> exponent(-38, 38);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    values.push_back(i % 2 == 0 ? magnitude : -magnitude);
  }
  int compared = 0;
  for (double value : values) {
    const int tail = digitsAfterEleven(value);
    if (tail >= 4990 && tail <= 5010) continue;  // near a half: the shortest decimal decides
    ++compared;
    ASSERT_EQ(formatReal(value, 17), printfScientific(value)) << value;
  }
  EXPECT_GT(compared, 20000);
}

TEST(Pipeline, FixedTextsMatchPrintfAwayFromHalves) {
  // The integral's x: a bound plus a whole number of steps, and bounds typed
  // with many decimals.
  std::vector<double> values;
  for (int i = 0; i <= 4000; ++i) values.push_back(-7.3 + i * 0.0037);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-300, 300);
  for (int i = 0; i < 20000; ++i) values.push_back(any(random));
  int compared = 0;
  for (double value : values) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.12f", std::fabs(value));
    const std::string text = digits;
    const int tail = std::atoi(text.substr(text.find('.') + 7, 4).c_str());
    if (tail >= 4900 && tail <= 5100) continue;
    ++compared;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%7.6f", value);
    std::string wanted = expected;
    if (wanted.find_first_not_of("-0. ") == std::string::npos) {
      std::snprintf(expected, sizeof expected, "%7.6f", 0.0);  // zero has no sign
      wanted = expected;
    }
    ASSERT_EQ(formatReal(value, 7, 6), wanted) << value;
  }
  EXPECT_GT(compared, 20000);
}

// Values written with a 5 just past the digits shown, whatever their binary
// value is: the text of the next number away from zero is expected, built
// from integers.
TEST(Pipeline, HalvesOfTheWrittenDecimalGoAwayFromZero) {
  std::mt19937_64 random(99);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(random() % 9);
    const unsigned long long units = random() % 100000000ULL;
    const bool negative = i % 2 == 1;
    char written[64];
    std::snprintf(written, sizeof written, "%s%llu5e-%d", negative ? "-" : "", units, decimals + 1);
    const double value = std::strtod(written, nullptr);
    std::string expected = std::to_string(units + 1);
    if (expected.size() <= static_cast<std::size_t>(decimals))
      expected.insert(0, static_cast<std::size_t>(decimals) + 1 - expected.size(), '0');
    if (decimals > 0) expected.insert(expected.size() - static_cast<std::size_t>(decimals), ".");
    if (negative) expected.insert(0, "-");
    ASSERT_EQ(formatReal(value, 0, decimals), expected) << written;
  }
  for (int i = 0; i < 20000; ++i) {
    const unsigned long long digits = 10000000000ULL + random() % 90000000000ULL;
    const int exponent = static_cast<int>(random() % 77) - 38;
    char written[64];
    std::snprintf(written, sizeof written, "%llu5e%d", digits, exponent - 11);
    const double value = std::strtod(written, nullptr);
    const std::string next = std::to_string(digits + 1);
    const bool carry = next.size() > 11;
    char expected[32];
    std::snprintf(expected, sizeof expected, " %c.%sE%c%02d", next[0],
                  carry ? "0000000000" : next.substr(1).c_str(),
                  exponent + (carry ? 1 : 0) < 0 ? '-' : '+', std::abs(exponent + (carry ? 1 : 0)));
    ASSERT_EQ(formatReal(value, 17), expected) << written;
  }
}

TEST(Pipeline, PlotterNumberTextsReadBackAsX) {
  for (double x : baseViewXs()) {
    const std::string text = formatReal(x, 17);
    ASSERT_EQ(text.size(), 17u);
    double back = 0;
    ASSERT_TRUE(textToReal(text, back)) << text;
    ASSERT_LE(std::fabs(back - x), 5e-11 * std::fabs(x)) << text;
    const Answer answer = evaluateAt("X", text);
    ASSERT_FALSE(answer.syntaxError) << text;
    ASSERT_EQ(answer.value, back) << text;
  }
}

TEST(Pipeline, SignsBeforeXHoldForNegativeX) {
  // "-X", "2*-X", "X^-X" and "SINX" read two signs in a row at negative x
  // without the group that substituteX puts around a negative number text.
  for (double x : baseViewXs()) {
    const std::string text = formatReal(x, 17);
    double v = 0;
    ASSERT_TRUE(textToReal(text, v));
    struct Row {
      const char* expr;
      double expected;
    };
    const Row rows[] = {
        {"-X", -v}, {"2*-X", -2 * v}, {"SINX", std::sin(v)}, {"-X^2", v * v}, {"1-X", 1 - v},
    };
    for (const Row& row : rows) {
      const Answer answer = evaluateAt(row.expr, text);
      ASSERT_FALSE(answer.syntaxError) << row.expr << " at " << text;
      ASSERT_TRUE(answer.defined) << row.expr << " at " << text;
      ASSERT_NEAR(answer.value, row.expected, 1e-12) << row.expr << " at " << text;
    }
    const Answer power = evaluateAt("X^-X", text);
    ASSERT_FALSE(power.syntaxError) << text;
  }
  const Answer minusOne = evaluateAt("-X", formatReal(-1, 17));
  EXPECT_EQ(minusOne.value, 1);
  EXPECT_FALSE(minusOne.syntaxError);
  EXPECT_TRUE(minusOne.defined);
}

TEST(Pipeline, BenchmarkFunctionsOverTheBaseView) {
  for (double x : baseViewXs()) {
    const std::string text = formatReal(x, 17);
    double v = 0;
    ASSERT_TRUE(textToReal(text, v));

    const Answer sinLn = evaluateAt("SIN(X)*LN(X)", text);
    ASSERT_FALSE(sinLn.syntaxError);
    if (v > 0) {
      ASSERT_TRUE(sinLn.defined) << text;
      ASSERT_NEAR(sinLn.value, std::sin(v) * std::log(v), 1e-12) << text;
    } else {
      ASSERT_FALSE(sinLn.defined) << text;  // LN of a negative number
    }

    const Answer cubic = evaluateAt("X^3-2*X", text);
    ASSERT_FALSE(cubic.syntaxError);
    const double cubicValue = v * v * v - 2 * v;
    ASSERT_EQ(cubic.defined, std::fabs(cubicValue) <= 480) << text;
    ASSERT_NEAR(cubic.value, cubicValue, 1e-10) << text;

    const Answer mixed = evaluateAt("SQRT(ABS(X))+COS(X)/X", text);
    ASSERT_FALSE(mixed.syntaxError);
    ASSERT_TRUE(mixed.defined) << text;
    ASSERT_NEAR(mixed.value, std::sqrt(std::fabs(v)) + std::cos(v) / v, 1e-9) << text;
  }
}

TEST(Pipeline, ADigitBeforeXJoinsThePositiveNumberText) {
  // The substitution alone joins them: "2X" at x = 1 reads the single
  // number 21, without a flag. That is why every reader of a function text
  // refuses such an X before it computes (firstGluedX).
  const Answer atOne = evaluateAt("2X", formatReal(1, 17));
  EXPECT_EQ(atOne.value, 21);
  EXPECT_FALSE(atOne.syntaxError);
  EXPECT_TRUE(atOne.defined);
  // At x = -1 it was "2-1.0000000000E+00", 1 without a flag; the group
  // around a negative number text makes it "2(-1.0000000000E+00)", which is
  // refused like "2(3)".
  const Answer atMinusOne = evaluateAt("2X", formatReal(-1, 17));
  EXPECT_TRUE(atMinusOne.syntaxError);
}

TEST(Pipeline, ManyXNeverMakeATextTooLong) {
  // 39 characters, 20 X: over 400 characters once substituted.
  const std::string expr = "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X";
  const Answer atMinusOne = evaluateAt(expr, formatReal(-1, 17));
  EXPECT_FALSE(atMinusOne.syntaxError);
  EXPECT_TRUE(atMinusOne.defined);
  EXPECT_EQ(atMinusOne.value, 1);
  const Answer atOneAndAHalf = evaluateAt(expr, formatReal(1.1, 17));
  EXPECT_FALSE(atOneAndAHalf.syntaxError);
  EXPECT_NEAR(atOneAndAHalf.value, std::pow(1.1, 20), 1e-12);
}

TEST(Pipeline, IntegralNumberTexts) {
  const Answer inverse = evaluateAt("1/X", formatReal(0, 7, 6));
  EXPECT_FALSE(inverse.syntaxError);
  const Answer negative = evaluateAt("X*X", formatReal(-2, 7, 6));
  EXPECT_EQ(negative.value, 4);
  EXPECT_FALSE(negative.syntaxError);
  const Answer order = evaluateAt("X^2", "10");
  EXPECT_EQ(order.value, 100);
}

}  // namespace
