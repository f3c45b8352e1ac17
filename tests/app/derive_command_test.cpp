// grafelio derive [--raw] [EXPR], run as a user runs it: the status row text
// of F6, the raw engine text, the function entry's normalisation and the
// refusals, one expression or one per line of standard input.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/common/run_command.h"
#include "tools/derivative_display.h"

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
      {{"3x^2"}, "Derivata: Non posso derivare\n"},
      {{"--raw", "2X+1"}, "Derivata: Non posso derivare\n"},
      {{"X+X+X+X+X+X+X"}, kNotShown},
      {{"SIN(X)*COS(X)*TAN(X)"}, kNotShown},
      {{"--raw", "X^2"}, "(1)*2*(X)^(1.0)\n"},
      {{"x*ln(x)", "--raw"}, "(((1))*LN(X)+(1/(X)*((1)))*X)\n"},
      // Typed forms, read as the function entry stores them; PI is a
      // constant, the derivative prints the program's own names.
      {{"sen(x)"}, "Derivata: COS(X)\n"},
      {{"log(x)"}, "Derivata: 1/(X)\n"},
      {{"exp(x)"}, "Derivata: ESP(X)\n"},
      {{"tg(x)", "--raw"}, "(1+(TAN(X))^2)*((1))\n"},
      {{"pi*x^2"}, "Derivata: ((0)*X+PI)*2*(X)\n"},
      {{"sin(pi)"}, "Derivata: COS(PI)*(0)\n"},
      {{"|x|"}, "Derivata: Non posso derivare\n"},
      {{"(x+1"}, "Derivata: Non posso derivare\n"},
      {{"2pi*x"}, "Derivata: Non posso derivare\n"},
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

// --raw answers what F6 refuses with F6's refusal, not with a text that is
// no derivative ("X/0" reads as X, "TAN(2)^X" needs the logarithm of a
// negative base, a derivative of 255 characters was cut).
TEST(DeriveCommand, RawRefusesAsF6Does) {
  for (const char* expr :
       {"X/0", "TAN(2)^X", "ABS(X)", "2X", "SIN(X)*COS(X)*TAN(X)*LN(X)*ESP(X)*SQR(X)"}) {
    const CommandOutcome outcome = derive({"--raw", expr});
    EXPECT_EQ(outcome.exitCode, 0) << expr;
    EXPECT_EQ(outcome.out, "Derivata: Non posso derivare\n") << expr;
    EXPECT_EQ(derivativeStatus(expr), "Derivata: Non posso derivare") << expr;
  }
}

// A raw text is whole: every bracket it opens, it closes. The longest of
// these comes near the engine's 255 characters.
TEST(DeriveCommand, RawTextsAreWhole) {
  for (const char* expr : {"SIN(X)*COS(X)*TAN(X)+X+X", "SIN(X)*COS(X)*TAN(X)*LN(X)/ESP(X)",
                           "X^X^X^X^X^X", "(X+1)^2*(X-1)^2/(X^2+1)", "LN(LN(LN(LN(LN(X)))))"}) {
    const CommandOutcome outcome = derive({"--raw", expr});
    ASSERT_EQ(outcome.exitCode, 0) << expr;
    const std::string& text = outcome.out;
    if (text == "Derivata: Non posso derivare\n") continue;
    int level = 0;
    for (char ch : text) {
      if (ch == '(' || ch == '[' || ch == '{') ++level;
      if (ch == ')' || ch == ']' || ch == '}') --level;
      ASSERT_GE(level, 0) << expr << " -> " << text;
    }
    EXPECT_EQ(level, 0) << expr << " -> " << text;
    EXPECT_GT(text.size(), 60u) << expr;
  }
}

// A line of standard input longer than a function is refused without being
// held: a line of 1 GiB passes through a pipe while the program stays far
// below that size, and the line after it is still answered.
TEST(DeriveCommand, AVeryLongLineIsRefusedWithoutBeingHeld) {
  const LongLineOutcome run = runWithLongLine({"derive"}, std::size_t{1} << 30, "X\nX^2\n");
  EXPECT_TRUE(run.written);
  EXPECT_EQ(run.outcome.exitCode, 2);
  EXPECT_EQ(run.outcome.out, "Derivata: 2*(X)\n");
  EXPECT_EQ(run.outcome.err, "grafelio: derive: function longer than 40 characters\n");
  // ru_maxrss is in KiB: the program stays under a tenth of the line.
  EXPECT_LT(run.maxRssKiB, 100 * 1024);
}

}  // namespace
