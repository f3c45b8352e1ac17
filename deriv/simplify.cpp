#include "deriv/simplify.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "deriv/characters.h"
#include "deriv/derive.h"
#include "expr/grammar.h"

namespace {

// The character at index k, or none.
char at(const std::string& text, std::size_t k) {
  return k < text.size() ? text[k] : '\0';
}
char before(const std::string& text, std::size_t k) {
  return k >= 1 ? text[k - 1] : '\0';
}

// Index just past the primary (names, then a number, X, PI or a bracketed
// group) that begins at k; npos when none begins there.
std::size_t pastPrimary(const std::string& text, std::size_t k) {
  while (isLetter(at(text, k)) && at(text, k) != 'X' &&
         text.compare(k, kPiName.size(), kPiName) != 0)
    ++k;
  const char ch = at(text, k);
  if (ch == 'X') return k + 1;
  if (ch == kPiName.front()) return k + kPiName.size();
  if (isDigitOrPoint(ch)) {
    while (isDigitOrPoint(at(text, k))) ++k;
    if (at(text, k) == 'E') {
      k += 2;
      while (isDigitOrPoint(at(text, k))) ++k;
    }
    return k;
  }
  if (!opens(ch)) return std::string::npos;
  int level = 0;
  for (; k < text.size(); ++k) {
    if (opens(text[k])) ++level;
    if (closes(text[k]) && --level == 0) return k + 1;
  }
  return std::string::npos;
}

// Whether a minus written in front of the text at k would bind to the
// same operand as a minus multiplying it: not when the operand has a sign
// of its own or is the base of a power, since a minus binds more tightly
// than "^" ("-X^2" is (-X)^2).
bool minusMayStandBefore(const std::string& text, std::size_t k) {
  if (at(text, k) == '-') return false;
  const std::size_t end = pastPrimary(text, k);
  return end != std::string::npos && at(text, end) != '^';
}

// A leading factor f of "f*" at k (f is 1) may go when what stands before
// it lets the rest of the product take its place: not after "/" or "^",
// nor after a function name, whose argument it is ("SIN(1)*...").
// Behind a sign, the sign and the rest of the product must still be one
// operand of what stands before the sign: not after "/" or "^" ("X/-(1)*10"
// divides by -1 only).
bool leadingFactorMayGo(const std::string& text, std::size_t k, std::size_t length) {
  const char ch = before(text, k);
  if (ch == '\0' || ch == '(' || ch == '[' || ch == '{' || ch == '+' || ch == '*') return true;
  if (ch != '-') return false;
  const char beforeSign = before(text, k - 1);
  if (endsOperand(beforeSign)) return true;
  return beforeSign != '/' && beforeSign != '^' && minusMayStandBefore(text, k + length);
}

// A trailing factor "*f" may go unless f is the base of a power.
bool trailingFactorMayGo(const std::string& text, std::size_t k, std::size_t length) {
  return at(text, k + length) != '^';
}

// "+-" may lose its "+" unless the minus, from a sum's sign, becomes a
// subtraction that would take more than its operand.
bool plusBeforeMinusMayGo(const std::string& text, std::size_t plus) {
  return plus == 0 || minusMayStandBefore(text, plus + 2);
}

// "(X+X)" may become "2X", read as 2*X, only where a product may stand.
// Behind a sign ("-(X+X)") the same holds for what stands before the sign.
bool doubledXMayShorten(const std::string& text, std::size_t k, std::size_t length) {
  if (at(text, k + length) == '^') return false;
  char ch = before(text, k);
  if (ch == '-' && k >= 1 && !endsOperand(before(text, k - 1))) ch = before(text, k - 1);
  return ch != '/' && ch != '^' && !isLetter(ch);
}

// Sign and blank pass: "-+" and "+-" lose their "+", blanks go. Each
// position is tested once, on the text as the tests before it left it.
void signPass(std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t p = 0; p < n; ++p) {
    if (p >= text.size()) continue;
    if (p >= 1 && text[p - 1] == '-' && text[p] == '+') text.erase(p, 1);
    if (p >= text.size()) continue;
    if (p >= 1 && text[p - 1] == '+' && text[p] == '-' && plusBeforeMinusMayGo(text, p - 1))
      text.erase(p - 1, 1);
    if (p >= text.size()) continue;
    if (text[p] == ' ') text.erase(p, 1);
  }
}

using Allowed = bool (*)(const std::string&, std::size_t, std::size_t);

// Replaces the first occurrence where it is allowed, each time afresh from
// the start, until there is none.
void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement,
                Allowed allowed = nullptr) {
  std::size_t from = 0;
  for (std::size_t k = text.find(pattern); k != std::string::npos; k = text.find(pattern, from)) {
    if (allowed != nullptr && !allowed(text, k, pattern.size())) {
      from = k + 1;
      continue;
    }
    text.replace(k, pattern.size(), replacement);
    from = 0;
  }
}

bool anywhere(const std::string&, std::size_t, std::size_t) {
  return true;
}

struct Deletion {
  std::string_view pattern;
  Allowed allowed;
};

constexpr std::array<Deletion, 5> kDeletions{{
    {"(1)*", leadingFactorMayGo},
    {"*(1)", trailingFactorMayGo},
    {"((1))*", leadingFactorMayGo},
    {"*((1))", trailingFactorMayGo},
    {"^(1.0)", anywhere},
}};

}  // namespace

void simplify(std::string& text) {
  signPass(text);
  for (const Deletion& deletion : kDeletions)
    replaceAll(text, deletion.pattern, "", deletion.allowed);
  replaceAll(text, "[", "(");
  replaceAll(text, "]", ")");
  replaceAll(text, "(X+X)", "2X", doubledXMayShorten);
  replaceAll(text, "(X*X)", "(X^2)");
}

std::optional<std::string> rawDerivative(const std::string& expr) {
  if (expr.find("ABS") != std::string::npos) return std::nullopt;
  Derivation derivation = derive(expr);
  if (derivation.refused) return std::nullopt;
  return std::move(derivation.text);
}

std::string derivativeText(const std::string& expr) {
  std::optional<std::string> text = rawDerivative(expr);
  if (!text) return std::string(kCannotDerive);
  simplify(*text);
  return std::move(*text);
}
