#include "expr/evaluator.h"

#include <cmath>
#include <cstddef>

#include "expr/number_text.h"

namespace {

// Values of the current character that are not characters. The end marker
// is not carriage return, so a carriage return inside a text stops reading
// like any other unreadable character instead of passing for the end.
constexpr int kEnd = -1;
constexpr int kStopped = -2;  // nesting too deep: every level returns at once

constexpr double kLargestDefined = 480;
constexpr double kPowerLimit = 85;   // |e * ln|b|| from which b^e is undefined
constexpr double kEspLimit = 10;     // |a| from which ESP(a) is undefined

enum class Function { Abs, Sqrt, Sqr, Sin, Cos, Tan, Cotan, Arctan, Ln, Esp };

struct Name {
  std::string_view text;
  Function function;
};

// In the order they are tried: SQRT must come before SQR.
constexpr Name kNames[] = {
    {"ABS", Function::Abs}, {"SQRT", Function::Sqrt},     {"SQR", Function::Sqr},
    {"SIN", Function::Sin}, {"COS", Function::Cos},       {"TAN", Function::Tan},
    {"COTAN", Function::Cotan}, {"ARCTAN", Function::Arctan}, {"LN", Function::Ln},
    {"ESP", Function::Esp}};

// The evaluator reads the caller's text in place: letters are taken as
// capitals when read, which is what a converted copy would give. A leading
// "." would get a "0" in front; the number rule reads ".5" exactly as "0.5",
// so reading simply starts at the point.
struct Reader {
  std::string_view text;
  std::size_t position = 0;  // index of the current character
  int current = kEnd;
  int depth = 0;
  bool unreadableOperand = false;
  bool& defined;
  bool& divisionByZero;

  static int capital(char ch) {
    const int c = static_cast<unsigned char>(ch);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
  }
  void start(std::size_t first) {
    position = first;
    current = position < text.size() ? capital(text[position]) : kEnd;
  }
  void next() {
    ++position;
    current = position < text.size() ? capital(text[position]) : kEnd;
  }
  bool startsWith(std::string_view name) const {
    if (text.size() - position < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (capital(text[position + i]) != name[i]) return false;
    return true;
  }
  // A step whose result is not a finite number is skipped.
  double checked(double kept, double result) {
    if (std::isfinite(result)) return result;
    defined = false;
    return kept;
  }
};

bool isDigit(int ch) { return ch >= '0' && ch <= '9'; }

// Every integer of magnitude 2^53 or more is even.
bool isOdd(double integer) {
  return std::fabs(integer) < 0x1p53 && std::fmod(integer, 2.0) != 0;
}

double expression(Reader& reader);
double primary(Reader& reader);

// number -> ("0".."9" | "."){...} ["E" any {"0".."9" | "."}]
double number(Reader& reader) {
  const std::size_t first = reader.position;
  while (isDigit(reader.current) || reader.current == '.') reader.next();
  if (reader.current == 'E') {
    reader.next();
    reader.next();  // the exponent's sign, whatever it is
    while (isDigit(reader.current) || reader.current == '.') reader.next();
  }
  const std::size_t last = reader.position < reader.text.size() ? reader.position : reader.text.size();
  double value = 0;
  numberTokenValue(reader.text.substr(first, last - first), value);
  return value;
}

double applyFunction(Reader& reader, Function function, double a) {
  switch (function) {
    case Function::Abs:
      return std::fabs(a);
    case Function::Sqrt:
      if (a < 0) {
        reader.defined = false;
        return a;
      }
      return std::sqrt(a);
    case Function::Sqr:
      return reader.checked(a, a * a);
    case Function::Sin:
      return std::sin(a);
    case Function::Cos:
      return std::cos(a);
    case Function::Tan:
      return reader.checked(a, std::sin(a) / std::cos(a));
    case Function::Cotan:
      return reader.checked(a, std::cos(a) / std::sin(a));
    case Function::Arctan:
      return std::atan(a);
    case Function::Ln:
      if (a <= 0) {
        reader.defined = false;
        return a;
      }
      return std::log(a);
    case Function::Esp:
      if (std::fabs(a) >= kEspLimit) {
        reader.defined = false;
        return a;
      }
      return std::exp(a);
  }
  return a;
}

// Counts the groups and function arguments being read, so that no text can
// exhaust the stack: a primary recurses only through these two.
struct NestingGuard {
  Reader& reader;
  explicit NestingGuard(Reader& r) : reader(r) {
    if (++reader.depth > kMaxNestingDepth) reader.current = kStopped;
  }
  ~NestingGuard() { --reader.depth; }
};

// primary -> number | "(" expression [")"] | name primary
double primary(Reader& reader) {
  const int ch = reader.current;
  if (isDigit(ch) || ch == '.') return number(reader);
  if (ch == '(') {
    const NestingGuard guard(reader);
    if (reader.current == kStopped) return 0;
    reader.next();
    const double value = expression(reader);
    if (reader.current == ')') reader.next();
    return value;
  }
  if (ch >= 'A' && ch <= 'Z') {
    for (const Name& name : kNames) {
      if (name.text.front() != ch || !reader.startsWith(name.text)) continue;
      const NestingGuard guard(reader);
      if (reader.current == kStopped) return 0;
      reader.position += name.text.size() - 1;
      reader.next();
      const double argument = primary(reader);
      return applyFunction(reader, name.function, argument);
    }
  }
  // Nothing fits here: the operand is missing. Reading goes on from the same
  // character, so a later domain rule can still clear defined.
  reader.unreadableOperand = true;
  return 0;
}

// signed -> ["-"] primary
double signedPrimary(Reader& reader) {
  if (reader.current != '-') return primary(reader);
  reader.next();
  return -primary(reader);
}

double power(Reader& reader, double base, double exponent) {
  if (base == 0) return 0;
  const double p = exponent * std::log(std::fabs(base));
  if (!(std::fabs(p) < kPowerLimit)) {
    reader.defined = false;
    return base;
  }
  // The same value as exp(p), without the rounding error of p: 2^3 is 8.
  double result = std::pow(std::fabs(base), exponent);
  const double n = exponent >= 1 ? roundHalfAway(exponent) : roundHalfAway(1000 * exponent);
  const bool odd = isOdd(n);
  if (base < 0 && odd) result = -result;
  if (base < 0 && exponent < 1 && !odd) reader.defined = false;
  return result;
}

// power -> signed {"^" signed}
double powerLevel(Reader& reader) {
  double value = signedPrimary(reader);
  while (reader.current == '^') {
    reader.next();
    const double exponent = signedPrimary(reader);
    value = power(reader, value, exponent);
  }
  return value;
}

// term -> power {("*" | "/") power}
double term(Reader& reader) {
  double value = powerLevel(reader);
  while (reader.current == '*' || reader.current == '/') {
    const bool multiply = reader.current == '*';
    reader.next();
    const double operand = powerLevel(reader);
    if (multiply) {
      value = reader.checked(value, value * operand);
    } else if (operand == 0) {
      reader.divisionByZero = true;
    } else {
      value = reader.checked(value, value / operand);
    }
  }
  return value;
}

// expression -> term {("+" | "-") term}
double expression(Reader& reader) {
  double value = term(reader);
  while (reader.current == '+' || reader.current == '-') {
    const bool add = reader.current == '+';
    reader.next();
    const double operand = term(reader);
    value = reader.checked(value, add ? value + operand : value - operand);
  }
  return value;
}

}  // namespace

double evaluate(std::string_view text, bool& syntaxError, bool& defined, bool& divisionByZero) {
  Reader reader{.text = text, .defined = defined, .divisionByZero = divisionByZero};
  // Only the very first character may be a "+", and only one.
  reader.start(!text.empty() && text.front() == '+' ? 1 : 0);
  const double value = expression(reader);
  syntaxError = reader.current != kEnd || reader.unreadableOperand;
  if (!(std::fabs(value) <= kLargestDefined)) defined = false;
  return value;
}
