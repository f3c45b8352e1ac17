// grafelio derive [--raw] [EXPR]: the status row text that F6 shows for EXPR,
// or with --raw the engine's text before simplification. EXPR is taken as the
// function entry would store it; with no EXPR each line of standard input is
// one expression. A refused expression gives a one-line message on standard
// error and exit code 2 (the other lines are still answered).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "deriv/derivative_display.h"
#include "deriv/derive.h"

namespace {

const char* const kUsage = "usage: grafelio derive [--raw] [EXPR]";

int refuse(const std::string& message) {
  std::fprintf(stderr, "grafelio: derive: %s\n", message.c_str());
  return 2;
}

int answer(const std::string& typed, bool raw) {
  std::string expr, error;
  if (!normaliseExpression(typed, expr, error)) return refuse(error);
  std::string line;
  if (raw) {
    derivationFailed = false;
    line = derive(expr);
  } else {
    line = derivativeStatus(expr);
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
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
      return refuse(kUsage);
    } else {
      expressions.push_back(arg);
    }
  }
  if (expressions.size() > 1) return refuse(kUsage);
  if (!expressions.empty()) return answer(expressions.front(), raw);
  int status = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (answer(line, raw) != 0) status = 2;
  }
  return status;
}
