// grafelio eval [EXPR [X]]: the evaluator's answer for EXPR as one line,
// "VALUE SYNTAX DEFINED DIVZERO" (the value with %.17g, the flags as 0/1).
// With X, every X or x of EXPR is first replaced by the plotter's number text
// of X, and an X glued to a number is a syntax error ("0 1 1 0"), as the
// plotter takes it; with no EXPR, each line of standard input is one
// expression (a line longer than 64 KiB is refused on standard error, exit
// code 2). EXPR is read as typed text is (rewrittenFunctionText: "0,5" is
// 0.5, "|X|" ABS(X), "LOG" LN), nothing else of it changed: the evaluator
// reads lower-case letters as capitals and blanks as the errors they are.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "expr/evaluator.h"
#include "expr/grammar.h"
#include "expr/number_text.h"
#include "expr/typed_text.h"

namespace {

const char* const kForm = "eval";
const char* const kUsage = "usage: grafelio eval [EXPR [X]]";
// Standard input has no function entry to bound it; a line beyond this is
// refused (exit code 2) after the line is read to its end, and the lines
// after it are still answered.
constexpr std::size_t kMaxLine = 64 * 1024;
const char* const kLineTooLong = "line longer than 65536 characters";
const char* const kCannotReadInput = "cannot read standard input";
// A syntax error found before anything is computed: value 0, defined.
const char* const kGluedXAnswer = "0 1 1 0";

void printAnswer(const std::string& text) {
  bool syntaxError = false;
  bool defined = true;
  bool divisionByZero = false;
  const double value = evaluate(rewrittenFunctionText(text), syntaxError, defined, divisionByZero);
  std::printf("%.17g %d %d %d\n", value, syntaxError ? 1 : 0, defined ? 1 : 0,
              divisionByZero ? 1 : 0);
}

}  // namespace

int evalCommand(const Args& args) {
  if (args.size() > 2) return refuse(kForm, kUsage);
  if (args.empty()) {
    BoundedLineReader reader(stdin, kMaxLine);
    std::string line;
    bool tooLong = false;
    int status = 0;
    while (reader.next(line, tooLong)) {
      if (tooLong) {
        status = refuse(kForm, kLineTooLong);
      } else {
        printAnswer(line);
      }
    }
    if (reader.failed()) return refuse(kForm, kCannotReadInput);
    return status;
  }
  if (args.size() == 1) {
    printAnswer(args[0]);
    return 0;
  }
  double x = 0;
  if (!textToReal(args[1], x)) return refuse(kForm, "X '" + args[1] + "' is not a number");
  std::string expr = rewrittenFunctionText(args[0]);
  if (firstGluedX(expr) != std::string::npos) {
    std::puts(kGluedXAnswer);
    return 0;
  }
  for (char& ch : expr)
    if (ch == 'x') ch = 'X';
  printAnswer(substituteX(expr, formatReal(x, 17)));
  return 0;
}
