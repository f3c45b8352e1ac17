#include "expr/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct ScientificCase {
  double value;
  int width;
  std::string expected;
};

TEST(FormatReal, ScientificForm) {
  const std::vector<ScientificCase> cases = {
      {1, 17, " 1.0000000000E+00"},
      {-1, 17, "-1.0000000000E+00"},
      {0.001, 17, " 1.0000000000E-03"},
      {0, 17, " 0.0000000000E+00"},
      {-0.0, 17, " 0.0000000000E+00"},
      {2, 17, " 2.0000000000E+00"},
      {-9.985, 17, "-9.9850000000E+00"},
      {123.456, 17, " 1.2345600000E+02"},
      {0.1 + 0.2, 17, " 3.0000000000E-01"},
      {9.9999999999, 17, " 9.9999999999E+00"},
      // Rounding carries into the exponent.
      {9.99999999999, 17, " 1.0000000000E+01"},
      {-9.99999999995, 17, "-1.0000000000E+01"},
      {999999999999.6, 17, " 1.0000000000E+12"},
      // Halves away from zero, of the shortest decimal that reads back as
      // the value: 1.23456789015 is stored as 1.23456789014999990...
      {1.00000000005, 17, " 1.0000000001E+00"},
      {1.23456789015, 17, " 1.2345678902E+00"},
      {-1.23456789015, 17, "-1.2345678902E+00"},
      {123456789012345.0, 17, " 1.2345678901E+14"},
      // The edges of the real type, and beyond it.
      {3e-39, 17, " 3.0000000000E-39"},
      {1.7e38, 17, " 1.7000000000E+38"},
      {1e-99, 17, " 1.0000000000E-99"},
      {1e100, 17, " 1.0000000000E+100"},
      {1.5e-300, 17, " 1.5000000000E-300"},
      {4.9406564584124654e-324, 17, " 5.0000000000E-324"},  // shortest decimal 5E-324
      {1.7976931348623157e308, 17, " 1.7976931349E+308"},
      // Blanks in front up to the width; a shorter width never cuts.
      {1, 20, "    1.0000000000E+00"},
      {-1, 0, "-1.0000000000E+00"},
      {std::numeric_limits<double>::quiet_NaN(), 17, "              NAN"},
      {std::numeric_limits<double>::infinity(), 0, "INF"},
      {-std::numeric_limits<double>::infinity(), 0, "-INF"},
  };
  for (const ScientificCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatReal(c.value, c.width), c.expected);
  }
}

struct FixedCase {
  double value;
  int width;
  int decimals;
  std::string expected;
};

TEST(FormatReal, FixedForm) {
  const std::vector<FixedCase> cases = {
      {20, 3, 0, " 20"},
      {0.5, 7, 6, "0.500000"},
      {-2, 7, 6, "-2.000000"},
      {2, 3, 1, "2.0"},
      {0, 0, 0, "0"},
      {0, 5, 2, " 0.00"},
      {-0.0, 0, 1, "0.0"},
      {1.5, 10, 2, "      1.50"},
      {100, 3, 1, "100.0"},
      {3.14159, 2, 3, "3.142"},
      {1234.5678, 2, 3, "1234.568"},
      // Halves away from zero, exact binary ones included.
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 0, 0, "1"},
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {0.4999999, 0, 0, "0"},
      // The shortest decimal decides: these are stored just below the half
      // (2.67499999..., 9.99949999..., 4.99999999...E-7).
      {2.675, 0, 2, "2.68"},
      {9.9995, 0, 3, "10.000"},
      {0.0000005, 0, 6, "0.000001"},
      {0.0049999999999999, 0, 2, "0.00"},
      {0.1 + 0.2, 0, 17, "0.30000000000000004"},
      {0.1 + 0.2, 0, 16, "0.3000000000000000"},
      // A negative value keeps its sign when it rounds to zero; only an
      // exact zero (of either sign) is written without one.
      {-0.001, 0, 2, "-0.00"},
      {-0.004, 4, 2, "-0.00"},
      {-0.0004, 4, 3, "-0.000"},
      {-0.04, 0, 1, "-0.0"},
      {-0.0049999999999999, 5, 2, "-0.00"},
      {-0.4, 0, 0, "-0"},
      {-1e-20, 7, 6, "-0.000000"},
      {-kRealMin, 2, 3, "-0.000"},
      {1e-20, 7, 6, "0.000000"},
      {-0.0000005, 7, 6, "-0.000001"},
      // Large values: the shortest decimal, then zeros.
      {1e20, 0, 2, "100000000000000000000.00"},
      {123456789012345.0, 0, 0, "123456789012345"},
      {123456789012345678.0, 0, 1, "123456789012345680.0"},
      {999999999999999.5, 0, 0, "1000000000000000"},
      {0.5, 0, 30, "0.500000000000000000000000000000"},
      {0, 0, 25, "0.0000000000000000000000000"},
      {-0.0, 0, 25, "0.0000000000000000000000000"},
      {1e-30, 0, 29, "0.00000000000000000000000000000"},
      {5e-30, 0, 29, "0.00000000000000000000000000001"},
      {0.95, 0, 0, "1"},
      {-1.7e38, 0, 0, "-170000000000000000000000000000000000000"},
      {5, 0, -1, "5"},
      {std::numeric_limits<double>::quiet_NaN(), 7, 6, "    NAN"},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(formatReal(c.value, c.width, c.decimals), c.expected);
  }
}

TEST(FormatReal, IntoReusesTheText) {
  std::string text = "something longer than any number text";
  formatRealInto(text, -0.5, 17);
  EXPECT_EQ(text, "-5.0000000000E-01");
  formatRealInto(text, 0.5, 7, 6);
  EXPECT_EQ(text, "0.500000");
}

struct SubstituteCase {
  std::string text;
  std::string numberText;
  std::string expected;
};

TEST(SubstituteX, ReplacesEveryCapitalX) {
  const std::vector<SubstituteCase> cases = {
      {"X*X", " 2.0000000000E+00", "2.0000000000E+00*2.0000000000E+00"},
      {"-X", " 1.0000000000E+00", "-1.0000000000E+00"},
      // A negative number text goes in as a group. Without it "-X" at
      // x = -1 would read "--1.0000000000E+00", two signs in a row.
      {"-X", "-1.0000000000E+00", "-(-1.0000000000E+00)"},
      {"2*-X", "-1.0000000000E+00", "2*-(-1.0000000000E+00)"},
      {"SINX", "-0.500000", "SIN(-0.500000)"},
      // A digit before X joins a positive number text; a negative one now
      // follows it as a group, which the evaluator refuses.
      {"2X", " 1.0000000000E+00", "21.0000000000E+00"},
      {"2X", "-1.0000000000E+00", "2(-1.0000000000E+00)"},
      {"SIN(X)", "10", "SIN(10)"},
      {"x+X", "3", "x+3"},
      {"X", "  5", " 5"},
      {"X", "", ""},
      {"", "1", ""},
      {"LN(2)", "1", "LN(2)"},
  };
  for (const SubstituteCase& c : cases) {
    SCOPED_TRACE(c.text + " with " + c.numberText);
    EXPECT_EQ(substituteX(c.text, c.numberText), c.expected);
  }
}

TEST(SubstituteX, NeverCutsLongResults) {
  const std::string text = "X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X*X";  // 20 X
  const std::string result = substituteX(text, "-1.0000000000E+00");
  EXPECT_EQ(result.size(), 20u * 19u + 19u);
  EXPECT_EQ(result.substr(result.size() - 20), "*(-1.0000000000E+00)");
}

struct TextCase {
  std::string text;
  bool valid;
  double value;
};

TEST(TextToReal, AcceptsOnlyWholeNumbers) {
  const std::vector<TextCase> cases = {
      {"5", true, 5},         {"  5", true, 5},    {"-5", true, -5},     {"+5", true, 5},
      {"5.", true, 5},        {".5", true, 0.5},   {"-.5", true, -0.5},  {"0.00002", true, 0.00002},
      {"-15.5", true, -15.5}, {"1e5", true, 1e5},  {"1E+5", true, 1e5},  {"2.5E-3", true, 2.5e-3},
      {"0", true, 0},         {"-0", true, 0},     {"1E38", true, 1e38}, {"1E-38", true, 1e-38},
      {"1E63", false, 0},   // exponent allowed, value beyond the real type
      {"1E-39", false, 0},  // below the smallest real
      {"1E64", false, 0},     {"1E-64", false, 0}, {"", false, 0},       {" ", false, 0},
      {"-", false, 0},        {"+", false, 0},     {".", false, 0},      {"0,5", false, 0},
      {"1-2", false, 0},      {"1.2.3", false, 0}, {"5 ", false, 0},     {"- 5", false, 0},
      {"--5", false, 0},      {"\t5", false, 0},   {"abc", false, 0},    {"1E", false, 0},
      {"1E+", false, 0},      {"1e5x", false, 0},  {"inf", false, 0},    {"nan", false, 0},
      {"0x10", false, 0},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    double value = 99;
    EXPECT_EQ(textToReal(c.text, value), c.valid);
    EXPECT_EQ(value, c.value);
    if (value == 0) {
      EXPECT_FALSE(std::signbit(value));
    }
  }
}

TEST(NumberTokenValue, HasNoSign) {
  double value = 99;
  EXPECT_TRUE(numberTokenValue("1.0000000000E+00", value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(numberTokenValue("-1", value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(numberTokenValue(" 1", value));
}

TEST(ReadNumberToken, EndsWhereTheEvaluatorsTokenEnds) {
  struct Case {
    const char* text;
    std::size_t first, end;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"2.5*X", 0, 3, true, 2.5},
      {"X+1E5-1", 2, 5, true, 1e5},
      {"1.2.3+1", 0, 5, false, 0},
      {"1..2", 0, 4, false, 0},
      {"2E", 0, 2, false, 0},
      {"2E+", 0, 3, false, 0},
      {"4E2.5)", 0, 5, false, 0},
      {"1EX2+1", 0, 4, false, 0},  // any one character after the E
      {"1E64", 0, 4, false, 0},
      {"1E39", 0, 4, false, 0},
      {"2E38", 0, 4, false, 0},
      {"1E-39", 0, 5, false, 0},
      {"1.7E38", 0, 6, true, 1.7e38},
      // Only at the start of the text does a point get a "0" in front.
      {".", 0, 1, true, 0},
      {".E5*2", 0, 3, true, 0},
      {"1+.", 2, 3, false, 0},
      {"1+.5", 2, 4, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t end = 99;
    double value = 99;
    EXPECT_EQ(readNumberToken(c.text, c.first, end, value), c.number);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(value, c.value);
  }
}

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundHalfAway(2.5), 3);
  EXPECT_EQ(roundHalfAway(-2.5), -3);
  EXPECT_EQ(roundHalfAway(332.5), 333);
  EXPECT_EQ(roundHalfAway(2.4999), 2);
  EXPECT_EQ(roundHalfAway(-0.5), -1);
}

}  // namespace
