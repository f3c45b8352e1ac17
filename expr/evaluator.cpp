#include "expr/evaluator.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "expr/characters.h"
#include "expr/grammar.h"
#include "expr/number_text.h"
#include "expr/step_rules.h"

namespace {

// Values of the current character that are not characters. The end marker
// is not carriage return, so a carriage return inside a text stops reading
// like any other unreadable character instead of passing for the end.
constexpr int kEnd = -1;
constexpr int kStopped = -2;  // nesting too deep: every level returns at once

// For each capital, the names of kFunctionNames that begin with it, one bit each in
// table order, so that only those are compared.
constexpr auto kNamesByFirstLetter = [] {
  std::array<unsigned, 26> names{};
  for (std::size_t i = 0; i < std::size(kFunctionNames); ++i)
    names[static_cast<std::size_t>(kFunctionNames[i].text.front() - 'A')] |= 1u << i;
  return names;
}();

// Each byte as read: "a" to "z" as capitals, every other byte unchanged.
constexpr auto kCapitals = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] =
        static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  return table;
}();

// The evaluator reads the caller's text in place: letters are taken as
// capitals when read, which is what a converted copy would give. A leading
// "." would get a "0" in front; the number rule reads ".5" exactly as "0.5",
// so reading simply starts at the point (readNumberToken takes "." and ".E5"
// there as the 0 would make them).
struct Reader {
  std::string_view text;
  std::size_t position = 0;  // index of the current character
  int current = kEnd;
  int depth = 0;
  bool unreadable = false;  // an operand missing, or a number token that is none
  StepFlags flags;

  static int capital(char ch) { return kCapitals[static_cast<unsigned char>(ch)]; }
  void moveTo(std::size_t first) {
    position = first;
    current = position < text.size() ? capital(text[position]) : kEnd;
  }
  void next() {
    ++position;
    current = position < text.size() ? capital(text[position]) : kEnd;
  }
  // Whether the text at the position holds the name; its first letter is the
  // current character already.
  bool holdsName(std::string_view name) const {
    if (text.size() - position < name.size()) return false;
    const char* here = text.data() + position;
    for (std::size_t i = 1; i < name.size(); ++i)
      if (capital(here[i]) != name[i]) return false;
    return true;
  }
};

double expression(Reader& reader);
double primary(Reader& reader);

// Eight digit characters as their number, or -1 when one is no digit. Takes
// them as one word, the first in the lowest byte, checks all eight at once
// and combines pairs, fours and eights.
std::int64_t eightDigits(const char* text) {
  std::uint64_t word;
  std::memcpy(&word, text, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  if ((((word + 0x4646464646464646ULL) | (word - 0x3030303030303030ULL)) & 0x8080808080808080ULL) !=
      0)
    return -1;
  word = ((word & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
  word = ((word & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return static_cast<std::int64_t>(((word & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

// The plotter's number text, d.ddddddddddE+dd, is nearly every token read,
// so it is recognised whole: the same value as the general rule, read in one
// pass. False when the token at first has another form or goes on.
[[gnu::always_inline]] inline bool plotterNumber(std::string_view text, std::size_t first,
                                                 double& value) {
  constexpr std::size_t kLength = 16;
  if (text.size() - first < kLength) return false;
  const char* t = text.data() + first;
  if (text.size() - first > kLength && isDigitOrPoint(t[kLength])) return false;
  if (t[1] != '.' || (t[12] != 'E' && t[12] != 'e') || (t[13] != '+' && t[13] != '-')) return false;
  if (!isDigit(t[0]) || !isDigit(t[10]) || !isDigit(t[11]) || !isDigit(t[14]) || !isDigit(t[15]))
    return false;
  const std::int64_t middle = eightDigits(t + 2);
  if (middle < 0) return false;
  const std::uint64_t digits = static_cast<std::uint64_t>(t[0] - '0') * 10000000000ULL +
                               static_cast<std::uint64_t>(middle) * 100 +
                               static_cast<std::uint64_t>((t[10] - '0') * 10 + (t[11] - '0'));
  const int exponent = (t[14] - '0') * 10 + (t[15] - '0');
  const int scale = (t[13] == '-' ? -exponent : exponent) - 10;
  if (std::abs(scale) > kLargestExactPowerOfTen) return false;
  // An exact integer and one operation with an exact power of ten: correctly
  // rounded, as the general conversion is. Every such value lies within the
  // real type's range.
  const double mantissa = static_cast<double>(static_cast<std::int64_t>(digits));
  value = timesPowerOfTen(mantissa, scale);
  return true;
}

// number -> ("0".."9" | ".") {"0".."9" | "."} ["E" any {"0".."9" | "."}]
[[gnu::noinline]] double number(Reader& reader) {
  const std::string_view text = reader.text;
  const std::size_t first = reader.position;
  double fast = 0;
  if (plotterNumber(text, first, fast)) {
    reader.moveTo(first + 16);
    return fast;
  }
  // A whole number of up to 15 digits, as in "X^3" or "2*X", is its value.
  std::size_t i = first;
  std::int64_t whole = 0;
  while (i < text.size() && isDigit(text[i]) && i - first < 15)
    whole = whole * 10 + (text[i++] - '0');
  if (i > first &&
      (i == text.size() || !(isDigitOrPoint(text[i]) || text[i] == 'E' || text[i] == 'e'))) {
    reader.moveTo(i);
    return static_cast<double>(whole);
  }
  // A token without a number's form or range is 0 and a syntax error.
  std::size_t last = first;
  double value = 0;
  if (!readNumberToken(text, first, last, value)) reader.unreadable = true;
  reader.moveTo(last);
  return value;
}

// "(N)" and "(-N)" with N a plotter number text, read at once: "SIN(X)"
// becomes the first, a negative x the second, and "SIN(X)" at a negative x
// "((-N))", also taken here while one more group is allowed. Every level
// between the parentheses would only pass the number up. The reader is at
// the "(".
bool groupOfOneNumber(Reader& reader, double& value) {
  const std::string_view text = reader.text;
  std::size_t first = reader.position + 1;
  const bool inner = first < text.size() && text[first] == '(' && reader.depth < kMaxNestingDepth;
  if (inner) ++first;
  const bool negative = first < text.size() && text[first] == '-';
  if (negative) ++first;
  std::size_t close = first + 16;
  if (close >= text.size() || text[close] != ')') return false;
  if (inner && (++close >= text.size() || text[close] != ')')) return false;
  if (!plotterNumber(text, first, value)) return false;
  if (negative) value = -value;
  reader.moveTo(close + 1);
  return true;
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

// Nothing fits here: the operand is missing. Reading goes on from the same
// character, so a later domain rule can still find the value undefined.
double missingOperand(Reader& reader) {
  reader.unreadable = true;
  return 0;
}

// group -> "(" expression ")"
[[gnu::noinline]] double group(Reader& reader) {
  const NestingGuard guard(reader);
  if (reader.current == kStopped) return 0;
  double single = 0;
  if (groupOfOneNumber(reader, single)) return single;
  reader.next();
  const double value = expression(reader);
  // A group that ends without its ")" is a syntax error where it ends.
  if (reader.current == ')') {
    reader.next();
  } else {
    reader.unreadable = true;
  }
  return value;
}

// function -> name primary, or the constant "PI"
[[gnu::noinline]] double function(Reader& reader) {
  for (unsigned names = kNamesByFirstLetter[reader.current - 'A']; names != 0; names &= names - 1) {
    const FunctionName& name = kFunctionNames[std::countr_zero(names)];
    if (!reader.holdsName(name.text)) continue;
    const NestingGuard guard(reader);
    if (reader.current == kStopped) return 0;
    reader.position += name.text.size() - 1;
    reader.next();
    const double argument = primary(reader);
    return functionStep(reader.flags, name.function, argument);
  }
  if (reader.current == kPiName.front() && reader.holdsName(kPiName)) {
    reader.moveTo(reader.position + kPiName.size());
    return kPi;
  }
  return missingOperand(reader);
}

// primary -> number | group | function | "PI"
// Only dispatches, so that each kind pays for its own registers.
double primary(Reader& reader) {
  const int ch = reader.current;
  if (isDigit(ch) || ch == '.') return number(reader);
  if (ch == '(') return group(reader);
  if (ch >= 'A' && ch <= 'Z') return function(reader);
  return missingOperand(reader);
}

// The levels between expression and primary are folded into expression
// (always_inline): every operand passes through all of them, and the calls
// would cost more than their work.

// signed -> ["-"] primary
[[gnu::always_inline]] inline double signedPrimary(Reader& reader) {
  if (reader.current != '-') return primary(reader);
  reader.next();
  return -primary(reader);
}

// power -> signed {"^" signed}
[[gnu::always_inline]] inline double powerLevel(Reader& reader) {
  double value = signedPrimary(reader);
  while (reader.current == '^') {
    reader.next();
    const double exponent = signedPrimary(reader);
    value = powerStep(reader.flags, value, exponent, negativeBasePowerRule);
  }
  return value;
}

// term -> power {("*" | "/") power}
[[gnu::always_inline]] inline double term(Reader& reader) {
  double value = powerLevel(reader);
  while (reader.current == '*' || reader.current == '/') {
    const bool multiply = reader.current == '*';
    reader.next();
    const double operand = powerLevel(reader);
    if (multiply) {
      value = checked(reader.flags, value, value * operand);
    } else if (operand == 0) {
      reader.flags.divisionByZero = true;
    } else {
      value = checked(reader.flags, value, value / operand);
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
    value = checked(reader.flags, value, add ? value + operand : value - operand);
  }
  return value;
}

}  // namespace

double evaluate(std::string_view text, bool& syntaxError, bool& defined, bool& divisionByZero) {
  Reader reader{.text = text, .flags = {}};
  // Only the very first character may be a "+", and only one.
  reader.moveTo(!text.empty() && text.front() == '+' ? 1 : 0);
  const double value = expression(reader);
  syntaxError = reader.current != kEnd || reader.unreadable;
  if (reader.flags.undefined || !withinLargestDefined(value)) defined = false;
  if (reader.flags.divisionByZero) divisionByZero = true;
  return value;
}
