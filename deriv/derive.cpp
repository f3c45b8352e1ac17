#include "deriv/derive.h"

#include <array>
#include <cstddef>

#include "expr/evaluator.h"
#include "expr/number_text.h"

bool derivationFailed = false;

namespace {

constexpr std::size_t kCapacity = 255;
// A turn that leaves more than this in the output is the last one.
constexpr std::size_t kLengthGuard = 100;

// Positions count from 1, as everywhere in the engine; outside the text
// there is no character.
char at(std::string_view text, int p) {
  return p >= 1 && p <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(p - 1)] : '\0';
}

bool isDigitOrPoint(char ch) { return (ch >= '0' && ch <= '9') || ch == '.'; }
bool isLetter(char ch) { return ch >= 'A' && ch <= 'Z'; }

// Joined texts keep their first 255 characters.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  if (text.size() > kCapacity) text.resize(kCapacity);
  return text;
}

// The output of one call: at most 255 characters, and reaching them fails
// the whole derivation.
struct Output {
  std::string text;

  void noteCapacity() {
    if (text.size() > kCapacity) text.resize(kCapacity);
    if (text.size() == kCapacity) derivationFailed = true;
  }
  void append(std::string_view part) {
    text.append(part.substr(0, kCapacity - std::min(kCapacity, text.size())));
    noteCapacity();
  }
  // A position below 1 counts as 1, one past the end appends.
  void insert(long p, std::string_view part) {
    const long size = static_cast<long>(text.size());
    const std::size_t index = static_cast<std::size_t>(p < 1 ? 0 : (p > size ? size : p - 1));
    text.insert(index, part);
    noteCapacity();
  }
  int size() const { return static_cast<int>(text.size()); }
};

// The working copy is a text of 255 characters too: what an insertion
// pushes past the end is lost.
void insertInto(std::string& w, int p, std::string_view part) {
  const int size = static_cast<int>(w.size());
  const std::size_t index = static_cast<std::size_t>(p < 1 ? 0 : (p > size ? size : p - 1));
  w.insert(index, part);
  if (w.size() > kCapacity) w.resize(kCapacity);
}

struct FunctionName {
  std::string_view name;
  // Rule text around the argument A and its derivative D: before A, between
  // A and D, after D; and the form used when D is exactly "1".
  std::string_view before, middle, after;
  std::string_view plainBefore, plainAfter;
};

// In the order the scan tries them.
constexpr std::array<FunctionName, 8> kFunctions{{
    {"LN", "1/", "*(", ")", "1/", ""},
    {"ESP", "ESP", "*(", ")", "ESP", ""},
    {"COS", "(-SIN", ")*(", ")", "(-SIN", ")"},
    {"SIN", "COS", "*(", ")", "COS", ""},
    {"TAN", "(1+(TAN", ")^2)*(", ")", "(1+(TAN", ")^2)"},
    {"SQR", "2*", "*(", ")", "2*", ""},
    {"SQRT", "(1/2)*", "^(-1/2)*(", ")", "(1/2)*", "^(-1/2)"},
    {"ARCTAN", "1/(1+", "^2)*(", ")", "1/(1+", "^2)"},
}};

bool nameAt(std::string_view w, int i, std::string_view name) {
  if (i < 1 || static_cast<std::size_t>(i - 1) + name.size() > w.size()) return false;
  return w.substr(static_cast<std::size_t>(i - 1), name.size()) == name;
}

std::string functionRule(const FunctionName& f, std::string_view argument) {
  const std::string d = derive(argument);
  if (d == "1") return joined({f.plainBefore, argument, f.plainAfter});
  return joined({f.before, argument, f.middle, d, f.after});
}

std::string numberRunEndingAt(std::string_view text, int last) {
  int first = last;
  while (isDigitOrPoint(at(text, first))) --first;
  return std::string(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

std::string numberRunFrom(std::string_view text, int first) {
  int last = first;
  while (isDigitOrPoint(at(text, last))) ++last;
  return std::string(text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first)));
}

void constantPowerRule(std::string_view w, int i, std::string_view exponent, double value, Output& out) {
  const std::string base = leftOperand(w, i);
  const std::string n = formatReal(value - 1, 3, 1);
  out.append(joined({"*", exponent, "*(", base, ")^(", n, ")"}));
}

void variablePowerRule(std::string_view w, int i, std::string_view exponent, Output& out) {
  const std::string base = leftOperand(w, i);
  const std::string baseDerivative = derive(base);
  out.insert(out.size() - static_cast<int>(baseDerivative.size()) + 1, "{");
  out.append(joined({"/", base, "*", exponent, "+", derive(exponent), "*LN", base, "}*", base, "^",
                     exponent}));
}

// At w[i] = "^": the markers go, so that the base is read without them.
void powerStep(std::string& w, int& i, Output& out) {
  for (char marker : {']', '['}) {
    for (std::size_t k = w.find(marker); k != std::string::npos; k = w.find(marker)) {
      w.erase(k, 1);
      if (static_cast<int>(k) + 1 < i) --i;
    }
  }
  const std::string exponent = rightOperand(w, i);
  bool syntaxError = false, defined = true, divisionByZero = false;
  const double value = evaluate(exponent, syntaxError, defined, divisionByZero);
  if (!syntaxError)
    constantPowerRule(w, i, exponent, value, out);
  else
    variablePowerRule(w, i, exponent, out);
  i += static_cast<int>(exponent.size());
}

// At w[i] = "*" or "/".
void productStep(std::string& w, int& i, Output& out, bool quotient) {
  const std::string left = leftOperand(w, i);
  const std::string right = rightOperand(w, i);
  const std::string t =
      quotient ? joined({")*", right, "-(", derive(right), ")*", left, ")/(", right, ")^2"})
               : joined({")*", right, "+(", derive(right), ")*", left});
  out.append(t);
  const int j = static_cast<int>(derive(left).size());
  out.insert(out.size() - j - static_cast<int>(t.size()) + 1, "((");
  if (!quotient) out.append(")");
  insertInto(w, i - static_cast<int>(left.size()), "[");
  i += static_cast<int>(right.size()) + 1;
  insertInto(w, i + 1, "]");
}

}  // namespace

std::string leftOperand(std::string_view text, int p) {
  const char last = at(text, p - 1);
  if (last == 'X') return "X";
  if (last == ')' || last == ']') {
    int k = p - 1;
    int depth = 0;
    do {
      const char ch = at(text, k);
      if (ch == ')' || ch == ']') ++depth;
      if (ch == '(' || ch == '[') --depth;
      --k;
    } while (depth > 0 && k >= 1);
    while (k >= 1 && isLetter(at(text, k))) --k;
    return std::string(text.substr(static_cast<std::size_t>(k), static_cast<std::size_t>(p - 1 - k)));
  }
  return numberRunEndingAt(text, p - 1);
}

std::string rightOperand(std::string_view text, int p) {
  const char first = at(text, p + 1);
  if (first == 'X') return "X";
  const bool taken = first == '(' || first == ')' || first == '[' || first == ']' || first == '^' ||
                     isLetter(first);
  if (!taken) return numberRunFrom(text, p + 1);
  int k = p + 1;
  int depth = 0;
  bool nonLetter = false;
  for (; k <= static_cast<int>(text.size()); ++k) {
    const char ch = at(text, k);
    if (ch == '(' || ch == '[') ++depth;
    if (ch == ')' || ch == ']') --depth;
    if (!isLetter(ch)) nonLetter = true;
    if (depth == 0 && nonLetter) break;
  }
  if (k > static_cast<int>(text.size())) k = static_cast<int>(text.size());
  std::string operand(text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(k - p)));
  if (at(text, k + 1) == '^') operand += "^" + rightOperand(text, k + 1);
  return operand;
}

std::string argumentText(std::string_view text, int p) {
  int k = p + 1;
  int depth = 0;
  for (; k <= static_cast<int>(text.size()); ++k) {
    const char ch = at(text, k);
    if (ch == '(') ++depth;
    if (ch == ')' && --depth == 0) break;
  }
  if (k > static_cast<int>(text.size())) k = static_cast<int>(text.size());
  return std::string(text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(std::max(0, k - p))));
}

std::string derive(std::string_view text) {
  std::string w(text.substr(0, std::min(text.size(), kCapacity)));
  Output out;
  int i = 0;
  do {
    ++i;
    if (isDigitOrPoint(at(w, i))) {
      while (isDigitOrPoint(at(w, i))) ++i;
      out.append("0");
    }
    if (at(w, i) == '+') out.append("+");
    if (at(w, i) == '-') out.append("-");
    if (at(w, i) == '^') {
      powerStep(w, i, out);
      continue;
    }
    if (at(w, i) == 'X') out.append("(1)");
    for (const FunctionName& f : kFunctions) {
      if (!nameAt(w, i, f.name)) continue;
      if (f.name == "SQR" && nameAt(w, i, "SQRT")) continue;
      const int nameEnd = i + static_cast<int>(f.name.size()) - 1;
      const std::string argument = argumentText(w, nameEnd);
      out.append(functionRule(f, argument));
      i = nameEnd + static_cast<int>(argument.size());
    }
    if (at(w, i) == '*') productStep(w, i, out, false);
    if (at(w, i) == '/') productStep(w, i, out, true);
  } while (i < static_cast<int>(w.size()) && out.text.size() <= kLengthGuard);
  return out.text;
}
