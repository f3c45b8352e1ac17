// grafelio integrate EXPR A B, run as a user runs it: the status text of the
// integral, its refusals, and its values against closed-form integrals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/run_command.h"

namespace {

CommandOutcome integrate(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"integrate"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all);
}

const std::string kXFromZeroToOne =
    "L'integrale tra   0.0 e   1.0 vale:  0.50  Premere un tasto...\n";
const std::string kIndeterminate = "L'integrale e' indeterminato. Premere un tasto...\n";

TEST(IntegrateCommand, PrintsTheStatusText) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"X", "0", "1"}, kXFromZeroToOne},        {{"X", "1", "0"}, kXFromZeroToOne},
      {{" x ", "0", "1"}, kXFromZeroToOne},  // as the function entry stores it
      {{"X", "-0", "1.0"}, kXFromZeroToOne},     {{"1/SQR(X)", "-1", "1"}, kIndeterminate},
      {{"1/sqr(x)", "1", "-1"}, kIndeterminate},
      // -0.00095 by the closed form: a small negative value keeps its sign.
      {{"X", "-0.1", "0.09"}, "L'integrale tra  -0.1 e   0.1 vale: -0.00  Premere un tasto...\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const CommandOutcome outcome = integrate(c.args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
    EXPECT_EQ(outcome.err, "");
  }
}

// The value of a result text, or NaN when the text is not one.
double resultValue(const std::string& text, std::string& lower, std::string& upper) {
  static const std::regex form(
      "L'integrale tra (.{5}) e (.{5}) vale: (.{1,8})  Premere un tasto\\.\\.\\.\n");
  std::smatch match;
  if (!std::regex_match(text, match, form)) return std::nan("");
  lower = match[1];
  upper = match[2];
  return std::stod(match[3]);
}

std::string fixed(double value, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TEST(IntegrateCommand, DivisionByZeroOfALowOrderGoesOn) {
  // 1/SQRT(X) at 0 divides by zero and keeps the dividend 1; the other
  // points are k / 1000, and the last addition may or may not reach 1.
  double sum = 0.001;
  for (int k = 1; k < 1000; ++k) sum += 0.001 / std::sqrt(k / 1000.0);
  const CommandOutcome outcome = integrate({"1/SQRT(X)", "0", "1"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::string lower, upper;
  const double value = resultValue(outcome.out, lower, upper);
  ASSERT_FALSE(std::isnan(value)) << outcome.out;
  EXPECT_GE(value, sum - 0.005 - 1e-9);
  EXPECT_LE(value, sum + 0.001 + 0.005 + 1e-9);
}

TEST(IntegrateCommand, ValuesAbove480AddNothing) {
  // X^3 only counts up to 480^(1/3) = 7.83; the left sum there is within
  // one strip of 480 and 7.83 * 0.0005 * 3 * 7.83^2 of the integral.
  const double c = std::cbrt(480.0);
  const CommandOutcome outcome = integrate({"X^3", "0", "10"});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
  std::string lower, upper;
  const double value = resultValue(outcome.out, lower, upper);
  const double bound = 0.005 + 0.001 * 480 + c * 0.0005 * 3 * c * c + 1e-6;
  EXPECT_NEAR(value, std::pow(c, 4) / 4, bound) << outcome.out;
}

TEST(IntegrateCommand, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must name
  };
  const Case cases[] = {
      {{"X", "16", "1"}, "first bound '16'"},
      {{"X", "0", "-16"}, "second bound '-16'"},
      {{"X", "0", "16.0000001"}, "second bound '16.0000001'"},
      {{"X", "abc", "1"}, "first bound 'abc'"},
      {{"X", "1", "1.2.3"}, "second bound '1.2.3'"},
      {{"X", "", "1"}, "first bound ''"},
      {{"X", "-", "1"}, "first bound '-'"},
      {{"X", "1 ", "2"}, "first bound '1 '"},
      {{"X", "0,5", "2"}, "first bound '0,5'"},
      {{"X$", "0", "1"}, "'$'"},
      {{"", "0", "1"}, "empty"},
      {{"2SIN(X)", "0", "1"}, "2SIN(X)"},
      {{"2X+1", "0", "1"}, "2X+1"},
      {{"xe2", "0", "1"}, "XE2"},
      {{}, "usage"},
      {{"X", "1"}, "usage"},
      {{"X", "0", "1", "2"}, "usage"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    SCOPED_TRACE(shown);
    const CommandOutcome outcome = integrate(c.args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

TEST(IntegrateCommand, AcceptsTheWidestBounds) {
  for (const char* bound : {"15.99", "-15.99", "1.599e1"}) {
    SCOPED_TRACE(bound);
    const CommandOutcome outcome = integrate({"1", "0", bound});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string lower, upper;
    EXPECT_FALSE(std::isnan(resultValue(outcome.out, lower, upper))) << outcome.out;
  }
}

// A smooth function with its integral and derivative, as the expression
// language writes it.
struct Smooth {
  const char* expr;
  std::function<double(double)> f, F, df;
  double a, b;
};

double sq(double x) {
  return x * x;
}

double maxAbs(const std::function<double(double)>& g, double from, double to) {
  double m = 0;
  const int n = 20000;
  for (int i = 0; i <= n; ++i) m = std::max(m, std::fabs(g(from + (to - from) * i / n)));
  return m;
}

// How far the printed value may lie from the integral: the left sum with
// step h over points a + k h up to the last not beyond b differs from it by
// the strip errors (at most h/2 * max|f'| per unit of length), by the piece
// between b and the end of the last strip (at most h * max|f|), and by the
// points taken at x rounded to 6 decimals after repeated addition; then the
// value is rounded to 2 decimals.
double errorBound(const Smooth& s) {
  const double h = 0.001;
  const double n = std::floor((s.b - s.a) / h) + 2;
  const double xShift = 5e-7 + n * 2.3e-16 * (std::max(std::fabs(s.a), std::fabs(s.b)) + 1);
  // The sampled maxima are raised by a tenth for what lies between samples.
  const double m1 = 1.1 * maxAbs(s.df, s.a, s.b + 2 * h) + 1e-9;
  const double m0 = 1.1 * maxAbs(s.f, s.b - 2 * h, s.b + 2 * h) + 1e-9;
  const double sumRounding = n * n * h * maxAbs(s.f, s.a, s.b) * 2.3e-16;
  return 0.005 + (h + xShift) * m0 + n * (h * h / 2 + h * xShift) * m1 + sumRounding + 1e-9;
}

TEST(IntegrateCommand, AgreesWithClosedForms) {
  const Smooth cases[] = {
      {"X", [](double x) { return x; }, [](double x) { return sq(x) / 2; },
       [](double) { return 1.0; }, 0, 1},
      {"X^2", sq, [](double x) { return x * x * x / 3; }, [](double x) { return 2 * x; }, -2, 3},
      {"X^3-2*X", [](double x) { return x * x * x - 2 * x; },
       [](double x) { return sq(sq(x)) / 4 - sq(x); }, [](double x) { return 3 * sq(x) - 2; }, -2,
       2.5},
      {"-X", [](double x) { return -x; }, [](double x) { return -sq(x) / 2; },
       [](double) { return -1.0; }, -1, 2},
      {"5", [](double) { return 5.0; }, [](double x) { return 5 * x; }, [](double) { return 0.0; },
       -1.2, 1.5},
      {"SIN(X)", [](double x) { return std::sin(x); }, [](double x) { return -std::cos(x); },
       [](double x) { return std::cos(x); }, 0, 3.14159},
      {"COS(X)", [](double x) { return std::cos(x); }, [](double x) { return std::sin(x); },
       [](double x) { return -std::sin(x); }, -1.5, 2.5},
      {"SIN(X)*COS(X)", [](double x) { return std::sin(x) * std::cos(x); },
       [](double x) { return std::sin(x) * std::sin(x) / 2; },
       [](double x) { return std::cos(2 * x); }, 0.5, 4},
      {"X*SIN(X)", [](double x) { return x * std::sin(x); },
       [](double x) { return std::sin(x) - x * std::cos(x); },
       [](double x) { return std::sin(x) + x * std::cos(x); }, -15.9, 15.9},
      {"ESP(X)", [](double x) { return std::exp(x); }, [](double x) { return std::exp(x); },
       [](double x) { return std::exp(x); }, -2, 3},
      {"1/X", [](double x) { return 1 / x; }, [](double x) { return std::log(std::fabs(x)); },
       [](double x) { return -1 / (x * x); }, 1, 10},
      {"1/X", [](double x) { return 1 / x; }, [](double x) { return std::log(std::fabs(x)); },
       [](double x) { return -1 / (x * x); }, -5, -1},
      {"LN(X)", [](double x) { return std::log(x); }, [](double x) { return x * std::log(x) - x; },
       [](double x) { return 1 / x; }, 1, 5},
      {"SQRT(X+1)", [](double x) { return std::sqrt(x + 1); },
       [](double x) { return 2.0 / 3 * std::pow(x + 1, 1.5); },
       [](double x) { return 0.5 / std::sqrt(x + 1); }, 0, 8},
      {"ARCTAN(X)", [](double x) { return std::atan(x); },
       [](double x) { return x * std::atan(x) - std::log(1 + x * x) / 2; },
       [](double x) { return 1 / (1 + x * x); }, -3, 7},
      {"X/(1+SQR(X))", [](double x) { return x / (1 + x * x); },
       [](double x) { return std::log(1 + x * x) / 2; },
       [](double x) { return (1 - x * x) / sq(1 + x * x); }, -4, 6},
      {"ABS(X)", [](double x) { return std::fabs(x); },
       [](double x) { return x * std::fabs(x) / 2; }, [](double x) { return x < 0 ? -1.0 : 1.0; },
       -3, 2},
  };
  for (const Smooth& s : cases) {
    const std::string a = fixed(s.a, "%g"), b = fixed(s.b, "%g");
    SCOPED_TRACE(std::string(s.expr) + " from " + a + " to " + b);
    const CommandOutcome outcome = integrate({s.expr, a, b});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string lower, upper;
    const double value = resultValue(outcome.out, lower, upper);
    ASSERT_FALSE(std::isnan(value)) << outcome.out;
    EXPECT_EQ(lower, fixed(s.a, "%5.1f").substr(0, 5));
    EXPECT_EQ(upper, fixed(s.b, "%5.1f").substr(0, 5));
    EXPECT_NEAR(value, s.F(s.b) - s.F(s.a), errorBound(s)) << outcome.out;
  }
}

}  // namespace
