// grafelio eval, run as a program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/run_command.h"

namespace {

CommandOutcome eval(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> all = {"eval"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all, input);
}

std::string shown(const std::vector<std::string>& args) {
  std::string text = "eval";
  for (const std::string& arg : args) text += " [" + arg + "]";
  return text;
}

std::string line(double value, int syntax, int defined, int divisionByZero) {
  char text[80];
  std::snprintf(text, sizeof text, "%.17g %d %d %d\n", value, syntax, defined, divisionByZero);
  return text;
}

struct Case {
  std::vector<std::string> args;
  std::string expected;
};

TEST(EvalCommand, PrintsValueAndFlags) {
  const std::vector<Case> cases = {
      {{"2^3^2"}, "64 0 1 0\n"},
      {{"6/0*2"}, "12 0 1 1\n"},
      {{"2^200"}, "2 0 0 0\n"},
      {{"2+"}, "2 1 1 0\n"},
      {{""}, "0 1 1 0\n"},
      {{"X+1"}, "0 1 1 0\n"},
      {{"0.1"}, "0.10000000000000001 0 1 0\n"},
      // With X, the plotter's number text takes the place of every X.
      {{"-X", "-1"}, "1 0 1 0\n"},
      {{"X*X", "2"}, "4 0 1 0\n"},
      {{"SIN(X)", "0.5"}, line(std::sin(0.5), 0, 1, 0)},
      {{"LN(X)", "-2"}, "-2 0 0 0\n"},
      {{"1/X", "0"}, "1 0 1 1\n"},
      {{"X", "1.23456789015"}, line(1.2345678902, 0, 1, 0)},
      // A lower-case x takes the number as X does.
      {{"sin(x)", "1"}, line(std::sin(1.0), 0, 1, 0)},
      {{"x*X", "3"}, "9 0 1 0\n"},
      // An X glued to a number is a syntax error, whatever x is.
      {{"2X+1", "1"}, "0 1 1 0\n"},
      {{"2X+1", "-1"}, "0 1 1 0\n"},
      {{"X2", "1"}, "0 1 1 0\n"},
      {{"xx", "1"}, "0 1 1 0\n"},
      {{"2*X+X*2", "1"}, "4 0 1 0\n"},
      // Read as typed text is: the decimal comma, bars, the other spellings
      // of the names and PI; a group without its ")" is a syntax error.
      {{"0,5*2"}, "1 0 1 0\n"},
      {{"|x|", "-3"}, "3 0 1 0\n"},
      {{"||X|-5|", "2"}, "3 0 1 0\n"},
      {{"log(x)", "1"}, "0 0 1 0\n"},
      {{"exp(x)", "0"}, "1 0 1 0\n"},
      {{"sen(x)", "0"}, "0 0 1 0\n"},
      {{"tg(x)", "0"}, "0 0 1 0\n"},
      {{"pi"}, line(3.141592653589793, 0, 1, 0)},
      {{"2*PI*X", "0.5"}, line(3.141592653589793, 0, 1, 0)},
      {{"(1+2"}, "3 1 1 0\n"},
      {{"2PI"}, "2 1 1 0\n"},
      {{"1 , 5"}, "1 1 1 0\n"},
      // A number token that is no number is 0 and a syntax error.
      {{"1E39/1E38"}, "0 1 1 0\n"},
      {{"X+1E39", "1"}, "1 1 1 0\n"},
      {{"1.2.3"}, "0 1 1 0\n"},
      {{"1.7E38/1E38"}, "1.7 0 1 0\n"},
      // A negative base: the exponent read as a fraction.
      {{"X^(2/3)", "-8"}, line(std::pow(8.0, 2.0 / 3), 0, 1, 0)},
      {{"X^-1", "-2"}, "-0.5 0 1 0\n"},
      {{"X^1.5", "-4"}, "8 0 0 0\n"},
      {{"0^X", "-1"}, "0 0 0 0\n"},
      {{"0^X", "0"}, "0 0 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(shown(c.args));
    const CommandOutcome run = eval(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
  }
}

TEST(EvalCommand, ReadsOneExpressionPerLine) {
  const CommandOutcome run = eval({}, "1+2\n2^200\n\nsin(1)\r\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "3 0 1 0\n2 0 0 0\n0 1 1 0\n" + line(std::sin(1.0), 0, 1, 0));
  EXPECT_EQ(run.err, "");
}

// "11-1+1-1+...", of the given length (even, at least 2): 11, then ones
// subtracted and added in turn, which stays within the evaluator's bound.
std::string alternatingSum(std::size_t length) {
  std::string text = "11";
  while (text.size() < length) text += text.size() % 4 == 2 ? "-1" : "+1";
  return text;
}

TEST(EvalCommand, RefusesAnInputLineLongerThan64KiB) {
  const std::string atLimit = alternatingSum(65536);  // 32767 ones: 11 - 1
  ASSERT_EQ(atLimit.size(), 65536u);
  const CommandOutcome run = eval({}, "1+2\n" + atLimit + "\n1" + atLimit + "\n" + atLimit +
                                          "\r\n" + std::string(3 << 20, '1') + "\n2*3");
  EXPECT_EQ(run.exitCode, 2);
  // The lines after a refused one are still answered.
  EXPECT_EQ(run.out, "3 0 1 0\n10 0 1 0\n10 0 1 0\n6 0 1 0\n");
  EXPECT_EQ(run.err,
            "grafelio: eval: line longer than 65536 characters\n"
            "grafelio: eval: line longer than 65536 characters\n");
}

TEST(EvalCommand, RefusesBadArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"1", "2", "3"}, {"X", "abc"}, {"X", ""}, {"X", "1 "}};
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(shown(args));
    const CommandOutcome run = eval(args);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
  }
}

}  // namespace
