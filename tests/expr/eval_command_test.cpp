// grafelio eval, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
  std::string output;
  // Stays -1 when the pipe can't be opened or the shell didn't exit normally, so it matches
  // neither 0 nor 2.
  int exitCode;
};

// Runs a shell command line with the program's path in front of arguments.
ProgramRun runShell(const std::string& commandLine) {
  ProgramRun run{"", -1};
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, count);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string program() {
  return std::string("'") + GRAFELIO_BINARY + "' eval";
}

// Single quotes keep the shell from acting on characters such as *, ( and ^; text itself must hold
// no single quote.
std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

// Seventeen significant digits identify a double exactly, so comparing the text compares the value
// bit for bit.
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
  };
  for (const Case& c : cases) {
    std::string commandLine = program();
    // An empty argument still reaches the program, as ''.
    for (const std::string& arg : c.args) commandLine += " " + quoted(arg);
    SCOPED_TRACE(commandLine);
    const ProgramRun run = runShell(commandLine + " 2>&1");
    // Syntax errors and undefined values show up in the flags only; the exit code is 0 for them
    // too.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, c.expected);
  }
}

TEST(EvalCommand, ReadsOneExpressionPerLine) {
  // The shell's printf turns the escapes into line ends: the empty third line gives "0 1 1 0", and
  // the carriage return after sin(1) causes no syntax error.
  const ProgramRun run =
      runShell("printf '1+2\\n2^200\\n\\nsin(1)\\r\\n' | " + program() + " 2>&1");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "3 0 1 0\n2 0 0 0\n0 1 1 0\n" + line(std::sin(1.0), 0, 1, 0));
}

TEST(EvalCommand, RefusesBadArguments) {
  for (const std::string& args : {std::string("'1' '2' '3'"), std::string("'X' 'abc'"),
                                  std::string("'X' ''"), std::string("'X' '1 '")}) {
    SCOPED_TRACE(args);
    // The order matters: stderr is pointed at the pipe first, then stdout is discarded, so output
    // holds the error text alone.
    const ProgramRun run = runShell(program() + " " + args + " 2>&1 >/dev/null");
    EXPECT_EQ(run.exitCode, 2);
    // Must stop here on empty output: size() - 1 would wrap round to npos, which find also
    // returns, and the next check would pass.
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1);  // one line
  }
}

}  // namespace
