/*
 * Table-driven checks of the rules the grammar header exposes. One table gives the sign of a
 * negative base raised to a fractional exponent, another the place where an X stands directly
 * against a number. The last test compares the function names pairwise, since their order in
 * kFunctionNames decides which name is read first.
 */
#include "expr/grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace {

struct SignCase {
  double exponent;
  PowerSign sign;
};

// Worked by hand: the real value of (-8)^e where one exists.
TEST(GrammarTest, NegativeBaseSignReadsTheExponentAsAFraction) {
  // In lowest terms, an odd denominator gives a real root and the numerator's parity gives the
  // sign: 5/3 is (-2)^5 = -32, 2/3 is (-2)^2 = 4. From 2^53 up every double is an even integer,
  // hence Positive. The near misses pin the tolerance: 3 + 1e-12 still counts as 3, but 1/3 + 1e-7
  // is no fraction.
  const SignCase cases[] = {
      {3, PowerSign::Negative},
      {2, PowerSign::Positive},
      {0, PowerSign::Positive},
      {-1, PowerSign::Negative},
      {-2, PowerSign::Positive},
      {0x1p53 + 2, PowerSign::Positive},
      {1e300, PowerSign::Positive},
      {1.0 / 3, PowerSign::Negative},
      {2.0 / 3, PowerSign::Positive},
      {4.0 / 3, PowerSign::Positive},
      {5.0 / 3, PowerSign::Negative},
      {-1.0 / 3, PowerSign::Negative},
      {-2.0 / 3, PowerSign::Positive},
      {0.2, PowerSign::Negative},
      {0.4, PowerSign::Positive},
      {0.5, PowerSign::Undefined},
      {1.5, PowerSign::Undefined},
      {2.5, PowerSign::Undefined},
      {0.333, PowerSign::Undefined},
      {1.0 / 999, PowerSign::Negative},
      {1.0 / 1001, PowerSign::Undefined},
      {3 + 1e-12, PowerSign::Negative},
      {2 - 1e-12, PowerSign::Positive},
      {1.0 / 3 + 1e-7, PowerSign::Undefined},
      {M_PI, PowerSign::Undefined},
      {std::numeric_limits<double>::infinity(), PowerSign::Undefined},
      {std::nan(""), PowerSign::Undefined},
  };
  for (const SignCase& c : cases)
    EXPECT_EQ(negativeBaseSign(c.exponent), c.sign) << "exponent " << c.exponent;
}

struct GluedCase {
  const char* text;
  std::size_t position;
};

TEST(GrammarTest, FirstGluedXIsTheFirstXThatTouchesANumber) {
  constexpr std::size_t kNone = std::string_view::npos;
  // Positions count from 0, and a small x counts too: "X+2x" gives 3. An E that belongs to a
  // number glues as well, as in "2EX", while the bracket in "(X)." keeps the point away from X.
  const GluedCase cases[] = {
      {"2X+1", 1},       {"X2", 0},
      {"XX", 0},         {"X.5", 0},
      {"3X^2", 1},       {"2.5X", 3},
      {"XE2", 0},        {"2EX", 2},
      {"X+2x", 3},       {"xe2", 0},
      {"2eX", 2},        {"SIN(X)+X1", 7},
      {"X*2+3X", 5},     {"(X).", kNone},
      {"SINX", kNone},   {"2*X", kNone},
      {"X*2", kNone},    {"X", kNone},
      {"", kNone},       {"-X^-X", kNone},
      {"ESP(X)", kNone}, {"LN(X)/COS(X)", kNone},
      {"1E5+X", kNone},
  };
  for (const GluedCase& c : cases) EXPECT_EQ(firstGluedX(c.text), c.position) << c.text;
}

// Equal names fail too, since a text starts with itself.
TEST(GrammarTest, NamesThatShareABeginningComeLongestFirst) {
  // A name read first must not be the beginning of one read later.
  for (std::size_t i = 0; i < std::size(kFunctionNames); ++i)
    for (std::size_t j = i + 1; j < std::size(kFunctionNames); ++j)
      EXPECT_FALSE(kFunctionNames[j].text.starts_with(kFunctionNames[i].text))
          << kFunctionNames[i].text << " before " << kFunctionNames[j].text;
}

}  // namespace
