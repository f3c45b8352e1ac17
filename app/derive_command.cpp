// grafelio derive [--raw] [EXPR]: the status row text that F6 shows for EXPR,
// or with --raw the engine's text before simplification ("Derivata: Non posso
// derivare" wherever F6 refuses). EXPR is taken as the function entry would
// store it; with no EXPR each line of standard input is one expression. A
// refused expression gives a one-line message on standard error and exit
// code 2 (the other lines are still answered).
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "deriv/simplify.h"
#include "entry/function_entry.h"
#include "tools/derivative_display.h"

namespace {

const char* const kForm = "derive";
const char* const kUsage = "usage: grafelio derive [--raw] [EXPR]";
const char* const kCannotReadInput = "cannot read standard input";

void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// The raw text where F6 would show a derivative; the refusal F6 shows
// otherwise. The engine never cuts a text it answers: one that would not
// fit its 255 characters is a refusal.
std::string rawLine(const std::string& expr) {
  std::optional<std::string> raw = rawDerivative(expr);
  if (!raw) return std::string(kDerivativePrefix) + std::string(kCannotDerive);
  return std::move(*raw);
}

int answer(const std::string& typed, bool raw) {
  std::string expr, error;
  if (!normaliseExpression(typed, expr, error)) return refuse(kForm, error);
  printLine(raw ? rawLine(expr) : derivativeStatus(expr));
  return 0;
}

}  // namespace

int deriveCommand(const Args& args) {
  bool raw = false;
  std::vector<std::string> expressions;
  for (const std::string& arg : args) {
    if (arg == "--raw") {
      raw = true;
    } else if (arg.rfind("--", 0) == 0) {
      return refuse(kForm, kUsage);
    } else {
      expressions.push_back(arg);
    }
  }
  if (expressions.size() > 1) return refuse(kForm, kUsage);
  if (!expressions.empty()) return answer(expressions.front(), raw);
  int status = 0;
  // A line is held up to twice a function's length, blanks left out: the
  // stored text is at least two thirds of what was typed (LOG is LN), so a
  // longer line is too long, and normaliseExpression names the fault of any
  // line held whole.
  BoundedLineReader reader(stdin, 2 * kFunctionMaxLength, Blanks::Drop);
  std::string line;
  bool tooLong = false;
  while (reader.next(line, tooLong)) {
    const int result = tooLong ? refuse(kForm, kFunctionTooLong) : answer(line, raw);
    if (result != 0) status = 2;
  }
  if (reader.failed()) return refuse(kForm, kCannotReadInput);
  return status;
}
