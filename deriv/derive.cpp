#include "deriv/derive.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "deriv/characters.h"
#include "expr/evaluator.h"
#include "expr/grammar.h"
#include "expr/number_text.h"

// The scan: one turn per character of a working copy W, appending to the
// output O: a number gives "0", X gives "(1)", signs are copied, a group's
// parentheses are copied only where its derivative needs them (see
// closeGroup), a function name appends its rule (the argument is
// derived by a nested call and stepped over), "*" and "/" append the product
// or quotient rule around the derivative of the left operand that O already
// ends with (the right operand is derived by a nested call and stepped
// over), and "^" appends the chain rule's factor for the base just derived.
// A finished product is marked "[...]" in W so that the next operator takes
// it as one operand. Every operand is the one the evaluator reads at that
// place, so that the tail of O is always the derivative of the operand the
// rule is about; what the engine cannot follow that way fails instead.

namespace {

// Set by any step that cannot derive its text correctly; each derive starts
// with it clear, and once set the steps stop early.
bool refused = false;

constexpr std::size_t kCapacity = 255;
// Levels of derive below the top call; each nested function, product or
// variable exponent adds one or two.
constexpr int kMaxDepth = 60;
// Two values this close, relative to the larger (or to 1), are the same.
constexpr double kSameValue = 1e-9;

int depth = 0;

// Where the output of one call of the scan goes: standing alone where a sum
// may stand (the whole result, a function's "*(D)", a product's "+(R')"), or
// directly before a "*" or "/" that the caller writes after it (the
// derivative of an exponent before "*LN", of a power's base).
enum class Place { Alone, Factor };

// Whether groups keep their parentheses where their derivative needs them,
// or never (the literal templates, which are wrong for "-(X+X)").
enum class GroupParentheses { WhereNeeded, Never };
GroupParentheses groupParentheses = GroupParentheses::WhereNeeded;

// The character at position p counted from 1, as every position in the
// engine is; outside the text there is no character.
char atOneBased(std::string_view text, int p) {
  return p >= 1 && p <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(p - 1)]
                                                      : '\0';
}
int length(std::string_view text) {
  return static_cast<int>(text.size());
}
std::string piece(std::string_view text, int first, int last) {
  if (first < 1 || last < first) return {};
  return std::string(
      text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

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
    if (text.size() == kCapacity) refused = true;
  }
  void append(std::string_view part) {
    text.append(part.substr(0, kCapacity - std::min(kCapacity, text.size())));
    noteCapacity();
  }
  // A position below 1 counts as 1, one past the end appends.
  void insert(int p, std::string_view part) {
    const int size = length(text);
    text.insert(static_cast<std::size_t>(p < 1 ? 0 : (p > size ? size : p - 1)), part);
    noteCapacity();
  }
  int size() const { return length(text); }
};

// The working copy holds 255 characters too. A marker that would push a
// character out of it would lose part of the function, so it fails the
// derivation instead.
void insertInto(std::string& w, int p, char marker) {
  const int size = length(w);
  w.insert(static_cast<std::size_t>(p < 1 ? 0 : (p > size ? size : p - 1)), 1, marker);
  if (w.size() > kCapacity) {
    w.resize(kCapacity);
    refused = true;
  }
}

bool nameAt(std::string_view w, int i, std::string_view name) {
  if (i < 1 || static_cast<std::size_t>(i - 1) + name.size() > w.size()) return false;
  return w.substr(static_cast<std::size_t>(i - 1), name.size()) == name;
}

// ---------------------------------------------------------------------------
// Operands. The engine reads operands as the evaluator does:
//   power   -> signed {"^" signed}
//   signed  -> ["-"] primary
//   primary -> number | "X" | "PI" | "(" ... ")" | "[" ... "]" | name primary
// where "[ ]" are the markers of finished products. Each function answers 0
// when no such operand stands at the place.

// number -> ("0".."9" | "."){...} ["E" any {"0".."9" | "."}]; answers its last position.
int numberEnd(std::string_view w, int first) {
  int k = first;
  while (isDigitOrPoint(atOneBased(w, k))) ++k;
  if (atOneBased(w, k) == 'E') {
    k += 2;  // past the "E" and the sign place, whatever it holds
    while (isDigitOrPoint(atOneBased(w, k))) ++k;
  }
  return std::min(k - 1, length(w));
}

// The first position of the number that ends at last, read from the start
// of the text as the evaluator reads it, or 0 when no number ends there.
int numberStart(std::string_view w, int last) {
  for (int p = 1; p <= last;) {
    if (!isDigitOrPoint(atOneBased(w, p))) {
      ++p;
      continue;
    }
    const int end = numberEnd(w, p);
    if (end >= last) return end == last ? p : 0;
    p = end + 1;
  }
  return 0;
}

// The bracket that matches the one at p, walking in direction step (both
// kinds of bracket count alike), or 0.
int matchingBracket(std::string_view w, int p, int step) {
  int level = 0;
  for (int k = p; k >= 1 && k <= length(w); k += step) {
    const char ch = atOneBased(w, k);
    if (opens(ch)) level += step;
    if (closes(ch)) level -= step;
    if (level == 0) return k;
  }
  return 0;
}

// primary, read forwards from first: answers its last position.
int primaryEnd(std::string_view w, int first) {
  int k = first;
  // A run of names applies to the primary after it ("SINSINX"); the loop
  // takes one name per turn, so the run costs no recursion.
  while (isLetter(atOneBased(w, k)) && atOneBased(w, k) != 'X' && !nameAt(w, k, kPiName)) {
    const auto name = std::find_if(std::begin(kFunctionNames), std::end(kFunctionNames),
                                   [&](const FunctionName& n) { return nameAt(w, k, n.text); });
    if (name == std::end(kFunctionNames)) return 0;
    k += length(name->text);
  }
  const char ch = atOneBased(w, k);
  if (ch == 'X') return k;
  if (isDigitOrPoint(ch)) return numberEnd(w, k);
  if (nameAt(w, k, kPiName)) return k + length(kPiName) - 1;
  if (opens(ch)) return matchingBracket(w, k, 1);
  return 0;
}

int signedEnd(std::string_view w, int first) {
  return atOneBased(w, first) == '-' ? primaryEnd(w, first + 1) : primaryEnd(w, first);
}

// power, read forwards from first.
int powerEnd(std::string_view w, int first) {
  int end = signedEnd(w, first);
  while (end != 0 && atOneBased(w, end + 1) == '^') end = signedEnd(w, end + 2);
  return end;
}

// A minus at p is a sign, not a subtraction, unless an operand ends before it.
bool isSign(std::string_view w, int p) {
  return !endsOperand(atOneBased(w, p - 1));
}

// primary, read backwards from last (names in front included).
int primaryStart(std::string_view w, int last) {
  const char ch = atOneBased(w, last);
  int first = 0;
  if (ch == 'X') first = last;
  if (isDigitOrPoint(ch)) first = numberStart(w, last);
  if (nameAt(w, last - length(kPiName) + 1, kPiName)) first = last - length(kPiName) + 1;
  if (closes(ch)) first = matchingBracket(w, last, -1);
  if (first == 0) return 0;
  while (isLetter(atOneBased(w, first - 1)) && atOneBased(w, first - 1) != 'X') --first;
  return first;
}

// power, read backwards from last, with the sign of its first operand.
int powerStart(std::string_view w, int last) {
  for (;;) {
    int first = primaryStart(w, last);
    if (first == 0) return 0;
    if (atOneBased(w, first - 1) == '-' && isSign(w, first - 1)) --first;
    if (atOneBased(w, first - 1) != '^') return first;
    last = first - 2;
  }
}

// ---------------------------------------------------------------------------

std::string deriveAt(std::string_view text, Place place);

struct DepthGuard {
  DepthGuard() { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

bool constantValue(std::string_view text, double& value) {
  bool syntaxError = false, defined = true, divisionByZero = false;
  value = evaluate(text, syntaxError, defined, divisionByZero);
  return !syntaxError;
}

// Whether two powers of the same negative base have opposite signs.
bool oppositeSigns(PowerSign first, PowerSign second) {
  return (first == PowerSign::Positive && second == PowerSign::Negative) ||
         (first == PowerSign::Negative && second == PowerSign::Positive);
}

// The exponent minus one in as few decimals as give its value back to
// eleven digits; false when no short text does.
bool exponentText(double value, std::string& text, double& written) {
  for (int decimals = 1; decimals <= 15; ++decimals) {
    text = formatReal(value, 3, decimals);
    written = 0;
    std::from_chars(text.data(), text.data() + text.size(), written);
    if (std::fabs(written - value) <= 1e-11 * std::fabs(value)) return true;
  }
  return false;
}

struct FunctionRule {
  std::string_view name;
  // Rule text around the argument A and its derivative D: before A, between
  // A and D, after D; and the form used when D is exactly "1".
  std::string_view before, middle, after;
  std::string_view plainBefore, plainAfter;
};

// In the order the scan tries them. COTAN comes first: its last letters
// would otherwise be taken for TAN.
constexpr std::array<FunctionRule, 9> kRules{{
    {"COTAN", "(-1/(SIN", ")^2)*(", ")", "(-1/(SIN", ")^2)"},
    {"LN", "1/", "*(", ")", "1/", ""},
    {"ESP", "ESP", "*(", ")", "ESP", ""},
    {"COS", "(-SIN", ")*(", ")", "(-SIN", ")"},
    {"SIN", "COS", "*(", ")", "COS", ""},
    {"TAN", "(1+(TAN", ")^2)*(", ")", "(1+(TAN", ")^2)"},
    {"SQR", "2*", "*(", ")", "2*", ""},
    {"SQRT", "(1/2)*", "^(-1/2)*(", ")", "(1/2)*", "^(-1/2)"},
    {"ARCTAN", "1/(1+", "^2)*(", ")", "1/(1+", "^2)"},
}};

std::string functionRule(const FunctionRule& rule, std::string_view argument) {
  // The argument's own parentheses are the rule's: what it derives is their
  // content, so the derivative is not wrapped twice.
  const bool grouped = argument.size() >= 2 && argument.front() == '(' && argument.back() == ')';
  const std::string d =
      deriveAt(grouped ? argument.substr(1, argument.size() - 2) : argument, Place::Alone);
  if (d == "1") return joined({rule.plainBefore, argument, rule.plainAfter});
  return joined({rule.before, argument, rule.middle, d, rule.after});
}

// base^exponent with a constant exponent of value v, after the base's
// derivative B'. The evaluator gives a power of a negative base the sign
// that negativeBaseSign reads from the exponent, so B' * v * B^(v-1) is the
// derivative only where that power of a negative base has the opposite sign
// of B^v, or B^v is undefined there anyway: for a whole v and a fraction
// with an odd denominator (v - 1 is one too, of the other parity), and for
// the even roots. Where the written v - 1 reads otherwise, the power itself
// divided by the base keeps the evaluator's sign: B' * v * B^v / B.
void constantPowerRule(std::string_view base, std::string_view exponent, double v, Output& out) {
  if (v == 1) {
    out.append(joined({"*", exponent}));
    return;
  }
  std::string n;
  double written = 0;
  const PowerSign powerSign = negativeBaseSign(v);
  if (exponentText(v - 1, n, written) &&
      (powerSign == PowerSign::Undefined || oppositeSigns(negativeBaseSign(written), powerSign))) {
    out.append(joined({"*", exponent, "*(", base, ")^(", n, ")"}));
  } else {
    out.append(joined({"*", exponent, "*(", base, ")^", exponent, "/(", base, ")"}));
  }
}

// A constant base of 0 or below with a variable exponent ("0^X", "-2^X",
// which is (-2)^X) would need the logarithm of that base everywhere: such a
// power is refused.
void variablePowerRule(std::string_view base, std::string_view exponent, Output& out) {
  double b = 0;
  if (base.find('X') == std::string_view::npos && constantValue(base, b) && b <= 0) {
    refused = true;
    return;
  }
  const std::string baseDerivative = deriveAt(base, Place::Factor);
  out.insert(out.size() - length(baseDerivative) + 1, "{");
  // LN takes one primary: a base with a sign or a power of its own needs
  // parentheses there.
  const bool primary = base.front() != '-' && primaryEnd(base, 1) == length(base);
  const std::string lnBase = primary ? std::string(base) : joined({"(", base, ")"});
  out.append(joined({"/", base, "*", exponent, "+", deriveAt(exponent, Place::Factor), "*LN",
                     lnBase, "}*", base, "^", exponent}));
}

// At w[i] = "^". The output ends with the derivative of the base, the whole
// power to the left of the "^". A "]" right before it closes a product of a
// constant and X whose powers the scan derives here (see the product step);
// that product is marked again around the power afterwards.
void powerStep(std::string& w, int& i, Output& out) {
  int open = 0;
  if (atOneBased(w, i - 1) == ']') open = matchingBracket(w, i - 1, -1);
  std::string unmarked;
  int newI = i, newOpen = open;
  for (int k = 1; k <= length(w); ++k) {
    const char ch = atOneBased(w, k);
    if (ch == '[' || ch == ']') {
      if (k < i) --newI;
      if (k < open) --newOpen;
      continue;
    }
    unmarked += ch;
  }
  w = unmarked;
  i = newI;
  const int exponentEnd = signedEnd(w, i + 1);
  const int baseStart = powerStart(w, i - 1);
  if (exponentEnd == 0 || baseStart == 0) {
    refused = true;
    i = length(w);
    return;
  }
  const std::string exponent = piece(w, i + 1, exponentEnd);
  const std::string base = piece(w, baseStart, i - 1);
  double v = 0;
  if (constantValue(exponent, v)) {
    constantPowerRule(base, exponent, v, out);
  } else {
    variablePowerRule(base, exponent, out);
  }
  i = exponentEnd;
  if (open != 0) {
    insertInto(w, newOpen, '[');
    ++i;
    insertInto(w, i + 1, ']');
  }
}

// The points where the engine tries a text with X: none is a whole number or
// a simple fraction, where texts that differ could meet by chance.
constexpr std::array<std::string_view, 3> kSamplePoints{"(0.4142)", "(-1.7321)", "(2.2361)"};

// A divisor that is zero wherever it is read: the evaluator skips such a
// division, so the function is its left operand and the quotient rule would
// give 0/0. A divisor with X is tried at the sample points.
bool zeroDivisor(std::string_view divisor) {
  double value = 0;
  if (divisor.find('X') == std::string_view::npos)
    return constantValue(divisor, value) && value == 0;
  for (std::string_view x : kSamplePoints) {
    bool syntaxError = false, defined = true, divisionByZero = false;
    value = evaluate(substituteX(divisor, x), syntaxError, defined, divisionByZero);
    if (syntaxError || value != 0) return false;
  }
  return true;
}

// Whether two raw derivatives have the same value at every sample point,
// read as the evaluator reads them once their markers are parentheses. A
// point where either is unreadable or undefined counts as a difference.
bool sameValues(std::string_view first, std::string_view second) {
  const auto readable = [](std::string_view raw) {
    std::string text(raw);
    for (char& ch : text) {
      if (ch == '[' || ch == '{') ch = '(';
      if (ch == ']' || ch == '}') ch = ')';
    }
    return text;
  };
  const std::string firstText = readable(first), secondText = readable(second);
  const auto valueAt = [](const std::string& text, std::string_view x, double& value) {
    bool syntaxError = false, defined = true, divisionByZero = false;
    value = evaluate(substituteX(text, x), syntaxError, defined, divisionByZero);
    return !syntaxError && defined && !divisionByZero;
  };
  for (std::string_view x : kSamplePoints) {
    double a = 0, b = 0;
    if (!valueAt(firstText, x, a) || !valueAt(secondText, x, b)) return false;
    if (std::fabs(a - b) > kSameValue * std::max({1.0, std::fabs(a), std::fabs(b)})) return false;
  }
  return true;
}

// True when the power that begins with the X at p has constant exponents
// only: after a constant factor c, the scan then derives c*X as a product
// and its powers one by one, c*X^n giving (c*X)' * n*X^(n-1).
bool constantPowersOfX(std::string_view w, int p) {
  if (atOneBased(w, p) != 'X' || atOneBased(w, p + 1) != '^') return false;
  int end = p;
  while (atOneBased(w, end + 1) == '^') {
    const int exponentEnd = signedEnd(w, end + 2);
    double v = 0;
    if (exponentEnd == 0 || !constantValue(piece(w, end + 2, exponentEnd), v)) return false;
    end = exponentEnd;
  }
  return true;
}

// At w[i] = "*" or "/". The output ends with the derivative of the left
// operand; the right operand is derived here and stepped over.
void productStep(std::string& w, int& i, Output& out, bool quotient) {
  const std::string left = leftOperand(w, i);
  const bool constantFactor =
      !quotient && left.find('X') == std::string::npos && constantPowersOfX(w, i + 1);
  const std::string right = constantFactor ? std::string("X") : rightOperand(w, i);
  if (left.empty() || right.empty() || (quotient && zeroDivisor(right))) {
    refused = true;
    i = length(w);
    return;
  }
  const std::string t =
      quotient ? joined({")*", right, "-(", deriveAt(right, Place::Alone), ")*", left, ")/(", right,
                         ")^2"})
               : joined({")*", right, "+(", deriveAt(right, Place::Alone), ")*", left});
  out.append(t);
  // The scan wrote the derivative of the left operand when it passed over it,
  // before the markers inside it were there; deriving it again without them
  // gives the same text, whose length says where it begins.
  std::string unmarked;
  for (char ch : left)
    if (ch != '[' && ch != ']') unmarked += ch;
  const int j = length(deriveAt(unmarked, Place::Alone));
  out.insert(out.size() - j - length(t) + 1, "((");
  if (!quotient) out.append(")");
  insertInto(w, i - length(left), '[');
  i += length(right) + 1;
  insertInto(w, i + 1, ']');
}

// A number with an exponent that is not a sign and digits ("2E", "2E-",
// "2EP") reads the character after the "E" whatever it is, so a copy of it
// in the derivative would read what follows it there.
bool cleanNumbers(std::string_view text) {
  for (int p = 1; p <= length(text);) {
    if (!isDigitOrPoint(atOneBased(text, p))) {
      ++p;
      continue;
    }
    const int end = numberEnd(text, p);
    for (int k = p; k <= end; ++k) {
      if (atOneBased(text, k) != 'E') continue;
      const int digit =
          atOneBased(text, k + 1) == '+' || atOneBased(text, k + 1) == '-' ? k + 2 : k + 1;
      if (digit > end || !(atOneBased(text, digit) >= '0' && atOneBased(text, digit) <= '9'))
        return false;
    }
    p = end + 1;
  }
  return true;
}

// Whether the evaluator reads the whole text, each X standing for one
// number. An X glued to a number, a point, an E or another X ("2X", "XE2"),
// which every reader of a function takes as a syntax error, or a lower-case
// letter, which the evaluator takes as a capital and the engine does not, is
// unreadable.
bool readableFunction(std::string_view text) {
  if (firstGluedX(text) != std::string_view::npos || !cleanNumbers(text)) return false;
  // A point that begins the text is read with a "0" in front ("." is 0), a
  // copy of that number elsewhere in the derivative without it ("(.)").
  double leading = 0;
  if (atOneBased(text, 1) == '.' && !numberTokenValue(piece(text, 1, numberEnd(text, 1)), leading))
    return false;
  std::string probe;
  for (char ch : text) {
    if (ch >= 'a' && ch <= 'z') return false;
    if (ch == 'X') {
      probe += "(1)";
    } else {
      probe += ch;
    }
  }
  double value = 0;
  return probe.size() <= kCapacity && constantValue(probe, value);
}

// What stands before a group's "(": nothing that binds to it (the start, a
// "(" or a "+"), a minus that is a sign, a minus that subtracts, or anything
// else.
enum class Before { Free, Sign, Minus, Other };

struct OpenGroup {
  std::size_t start;  // where the group's derivative begins in the output
  Before before;
};

Before beforeGroup(std::string_view w, int open) {
  const char ch = atOneBased(w, open - 1);
  if (ch == '\0' || ch == '(' || ch == '+') return Before::Free;
  if (ch == '-') return isSign(w, open - 1) ? Before::Sign : Before::Minus;
  return Before::Other;
}

// Whether the text has a "+" or "-" outside all brackets that adds or
// subtracts (not the sign of an operand, nor an exponent's in "2E-1").
bool hasOpenSum(std::string_view text) {
  int level = 0;
  for (int k = 1; k <= length(text); ++k) {
    const char ch = atOneBased(text, k);
    if (opens(ch)) ++level;
    if (closes(ch)) --level;
    if (level == 0 && (ch == '+' || ch == '-') && endsOperand(atOneBased(text, k - 1))) return true;
  }
  return false;
}

// At the ")" of a group, whose derivative G' the output ends with since
// group.start. The templates drop the group's parentheses, which is right
// wherever G' may stand bare: it stays so there, and gets the parentheses
// only where leaving them out would change what G' means. That is where G'
// adds or subtracts at its top and stands after a minus, before a "^" (the
// power rules write "*" or "/" right after the base's derivative) or at the
// end of a call whose caller writes "*" after it; and where G' itself begins
// with a sign right after a sign ("--" reads as nothing). The product and
// quotient steps wrap the derivative of their left operand in "((" ")"
// themselves, so a group before "*" or "/" stays bare even after a minus.
void closeGroup(std::string_view w, int i, const OpenGroup& group, Place place, Output& out) {
  if (groupParentheses == GroupParentheses::Never) return;
  const char after = atOneBased(w, i + 1);
  const bool signBefore = group.before == Before::Sign || group.before == Before::Other;
  bool exposed = false;
  if (after == '^' || signBefore) {
    exposed = true;
  } else if (after == '*' || after == '/') {
    exposed = false;
  } else if (group.before == Before::Minus) {
    exposed = true;
  } else if (after == '\0') {
    exposed = place == Place::Factor;
  }
  if (!exposed) return;
  const std::string_view derivative = std::string_view(out.text).substr(group.start);
  const bool beginsWithSign =
      !derivative.empty() && (derivative.front() == '-' || derivative.front() == '+');
  if (hasOpenSum(derivative) || derivative.empty() || (signBefore && beginsWithSign)) {
    out.insert(static_cast<int>(group.start) + 1, "(");
    out.append(")");
  }
}

// Groups nest without nested calls: the open ones wait on a stack.
std::string deriveAt(std::string_view text, Place place) {
  const DepthGuard guard;
  if (depth > kMaxDepth || text.size() > kCapacity) refused = true;
  if (refused) return {};
  std::string w(text);
  Output out;
  std::vector<OpenGroup> groups;
  int i = 0;
  while (i < length(w) && !refused) {
    ++i;
    if (isDigitOrPoint(atOneBased(w, i))) {
      i = numberEnd(w, i) + 1;
      out.append("0");
    }
    // PI is a constant, as a number is.
    if (nameAt(w, i, kPiName)) {
      i += length(kPiName);
      out.append("0");
    }
    if (atOneBased(w, i) == '+') out.append("+");
    if (atOneBased(w, i) == '-') out.append("-");
    if (atOneBased(w, i) == '^') {
      powerStep(w, i, out);
      continue;
    }
    if (atOneBased(w, i) == 'X') out.append("(1)");
    if (atOneBased(w, i) == '(') groups.push_back({out.text.size(), beforeGroup(w, i)});
    if (atOneBased(w, i) == ')' && !groups.empty()) {
      closeGroup(w, i, groups.back(), place, out);
      groups.pop_back();
    }
    if (nameAt(w, i, "ABS")) refused = true;
    for (const FunctionRule& rule : kRules) {
      if (!nameAt(w, i, rule.name)) continue;
      if (rule.name == "SQR" && nameAt(w, i, "SQRT")) continue;
      const int nameEnd = i + length(rule.name) - 1;
      const std::string argument = argumentText(w, nameEnd);
      if (argument.empty()) {
        refused = true;
        break;
      }
      out.append(functionRule(rule, argument));
      i = nameEnd + length(argument);
      break;
    }
    if (atOneBased(w, i) == '*') productStep(w, i, out, false);
    if (atOneBased(w, i) == '/') productStep(w, i, out, true);
  }
  return out.text;
}

}  // namespace

std::string leftOperand(std::string_view text, int p) {
  const int first = powerStart(text, p - 1);
  return first == 0 ? std::string() : piece(text, first, p - 1);
}

std::string rightOperand(std::string_view text, int p) {
  const int last = powerEnd(text, p + 1);
  return last == 0 ? std::string() : piece(text, p + 1, last);
}

std::string argumentText(std::string_view text, int p) {
  const int last = primaryEnd(text, p + 1);
  return last == 0 ? std::string() : piece(text, p + 1, last);
}

Derivation derive(std::string_view text) {
  refused = false;
  std::string result = deriveAt(text, Place::Alone);
  if (!readableFunction(text)) refused = true;
  if (refused) return {result, true};
  // The templates' own text, without the groups' parentheses, where it has
  // the same values: it differs where a group's parentheses only keep apart
  // terms that cancel ("-(X+0*X)").
  groupParentheses = GroupParentheses::Never;
  const std::string literal = deriveAt(text, Place::Alone);
  groupParentheses = GroupParentheses::WhereNeeded;
  if (refused) return {result, false};
  if (literal != result && sameValues(literal, result)) return {literal, false};
  return {result, false};
}
