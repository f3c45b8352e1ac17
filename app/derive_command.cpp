// grafelio derive [--raw] [EXPR]: the status row text that F6 shows for EXPR,
// or with --raw the engine's text before simplification ("Derivata: Non posso
// derivare" wherever F6 refuses). EXPR is taken as the function entry would
// store it; with no EXPR each line of standard input is one expression. A
// refused expression gives a one-line message on standard error and exit
// code 2 (the other lines are still answered).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "deriv/derivative_display.h"
#include "deriv/derive.h"
#include "deriv/simplify.h"

namespace {

const char* const kUsage = "usage: grafelio derive [--raw] [EXPR]";
const char* const kTooLong = "function longer than 40 characters";

int refuse(const std::string& message) {
  std::fprintf(stderr, "grafelio: derive: %s\n", message.c_str());
  return 2;
}

void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// The raw text where F6 would show a derivative; the refusal F6 shows
// otherwise. The engine never cuts a text it answers: one that would not
// fit its 255 characters is a refusal.
std::string rawLine(const std::string& expr) {
  const std::string shown = derivativeText(expr);
  if (shown == kCannotDerive) return std::string(kDerivativePrefix) + std::string(kCannotDerive);
  derivationFailed = false;
  return derive(expr);
}

int answer(const std::string& typed, bool raw) {
  std::string expr, error;
  if (!normaliseExpression(typed, expr, error)) return refuse(error);
  printLine(raw ? rawLine(expr) : derivativeStatus(expr));
  return 0;
}

// Standard input read line by line, holding no more of a line than a
// function can be: its blanks are dropped as they are read and of the rest
// only the first characters are kept, so a line of any length costs the
// same memory.
class LineReader {
 public:
  // The next line without its "\n" (and a "\r" at its end), blanks left out;
  // tooLong when more than a function's characters were left out as well.
  // False at the end of the input.
  bool next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    char last = '\0';
    for (;;) {
      if (next_ == size_ && !fill()) break;
      if (tooLong) {
        // The rest of a refused line is only looked through for its end.
        const void* end = std::memchr(buffer_ + next_, '\n', size_ - next_);
        next_ = end == nullptr ? size_
                               : static_cast<std::size_t>(static_cast<const char*>(end) - buffer_);
        if (end == nullptr) continue;
      }
      const char ch = buffer_[next_++];
      any = true;
      if (ch == '\n') break;
      last = ch;
      if (ch == ' ') continue;
      if (line.size() < kHeld) {
        line += ch;
      } else {
        tooLong = true;
      }
    }
    if (!tooLong && last == '\r' && !line.empty() && line.back() == '\r') line.pop_back();
    return any;
  }

 private:
  // A function, a "\r" after it, and one more to see that the line is longer.
  static constexpr std::size_t kHeld = kMaxFunctionLength + 2;

  bool fill() {
    size_ = std::fread(buffer_, 1, sizeof buffer_, stdin);
    next_ = 0;
    return size_ > 0;
  }

  char buffer_[1 << 16];
  std::size_t size_ = 0, next_ = 0;
};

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
  LineReader reader;
  std::string line;
  bool tooLong = false;
  while (reader.next(line, tooLong)) {
    const int result = tooLong ? refuse(kTooLong) : answer(line, raw);
    if (result != 0) status = 2;
  }
  return status;
}
