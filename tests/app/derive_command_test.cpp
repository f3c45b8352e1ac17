// grafelio derive [--raw] [EXPR], run as a user runs it: the status row text
// of F6, the raw engine text, the function entry's normalisation and the
// refusals, one expression or one per line of standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deriv/derivative_display.h"
#include "tests/common/run_command.h"

namespace {

// Runs grafelio derive with args, standard input from input.
CommandOutcome derive(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> all = {"derive"};
  all.insert(all.end(), args.begin(), args.end());
  return runGrafelio(all, input);
}

const std::string kNotShown = "Non riesco a visualizzare la derivata. Premi un tasto...\n";

TEST(DeriveCommand, PrintsTheStatusRow) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"X*X"}, "Derivata: 2X\n"},
      {{"sin(x)"}, "Derivata: COS(X)\n"},
      {{" x ^ 2 "}, "Derivata: 2*(X)\n"},
      {{"ABS(X)"}, "Derivata: Non posso derivare\n"},
      {{"X+X+X+X+X+X+X"}, kNotShown},
      {{"SIN(X)*COS(X)*TAN(X)"}, kNotShown},
      {{"--raw", "X^2"}, "(1)*2*(X)^(1.0)\n"},
      {{"x*ln(x)", "--raw"}, "(((1))*LN(X)+(1/(X)*((1)))*X)\n"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = derive(c.args);
    EXPECT_EQ(outcome.exitCode, 0) << c.args.back();
    EXPECT_EQ(outcome.out, c.expected) << c.args.back();
    EXPECT_EQ(outcome.err, "") << c.args.back();
  }
}

// The line is the one F6 shows for the same function.
TEST(DeriveCommand, SameTextAsTheStatusRow) {
  for (const char* expr : {"X^X", "X^(1/3)", "-X^2", "LN(LN(X))", "COTAN(X)", "2X", "X/0"}) {
    const CommandOutcome outcome = derive({expr});
    EXPECT_EQ(outcome.out, derivativeStatus(expr) + "\n") << expr;
  }
}

TEST(DeriveCommand, Refusals) {
  const std::vector<std::vector<std::string>> cases = {
      {"X#1"},
      {"X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X"},  // 41 characters
      {""},
      {"X", "X"},
      {"--bogus", "X"},
  };
  for (const std::vector<std::string>& args : cases) {
    const CommandOutcome outcome = derive(args);
    EXPECT_EQ(outcome.exitCode, 2) << args.front();
    EXPECT_EQ(outcome.out, "") << args.front();
    ASSERT_FALSE(outcome.err.empty()) << args.front();
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
  // 40 characters once the blanks are gone are accepted.
  EXPECT_EQ(derive({"10+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X+X "}).exitCode, 0);
}

// One expression per line; a refused line gives its message and exit code
// 2, the others are still answered.
TEST(DeriveCommand, LinesOfStandardInput) {
  const CommandOutcome all = derive({}, "X\nx^2\r\n");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.out, "Derivata: (1)\nDerivata: 2*(X)\n");
  const CommandOutcome some = derive({"--raw"}, "X\nX#\nX-3\n");
  EXPECT_EQ(some.exitCode, 2);
  EXPECT_EQ(some.out, "(1)\n(1)-0\n");
  EXPECT_NE(some.err.find("'#'"), std::string::npos) << some.err;
}

}  // namespace
