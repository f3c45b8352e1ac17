// Random functions of the function entry's alphabet against a finite
// difference: every derivative text that is not a refusal must give, where
// the function is smooth, the slope the evaluator's own values show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "deriv/derive.h"
#include "deriv/simplify.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

constexpr int kMaxLength = 40;
constexpr int kMaxX = 6;
constexpr int kMaxSlashes = 3;
constexpr std::size_t kShownCharacters = 68;  // 550 pixels of the 8x8 font

// Points with short decimal texts, so that a long derivative stays within
// what the evaluator reads once every X is replaced; none is a whole or a
// half number, where the evaluator's power rule changes sign.
constexpr double kPoints[] = {-3.6875, -2.4375, -1.3125, -0.6875, -0.1875,
                              0.3125,  0.8125,  1.4375,  2.5625,  3.8125};
constexpr double kStep = 1e-4;

const char* const kFunctions[] = {"SIN", "COS", "TAN", "COTAN", "ARCTAN",
                                  "LN",  "ESP", "SQR", "SQRT"};
const char* const kNumbers[] = {"2", "3", "1", "0.5", "10", ".5", "2.5", "1E1", "4", "0"};
const char kAlphabet[] = "()*+-./^0123456789ABCEILNOPQRSTX";

// A small grammar shaped like what a student types.
class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::string function() {
    for (;;) {
      std::string text;
      const int kind = pick(20);
      if (kind == 0) {
        text = rawText();
      } else if (kind == 1) {
        text = mutated(expression(0));
      } else {
        text = expression(0);
      }
      if (text.empty() || static_cast<int>(text.size()) > kMaxLength) continue;
      if (count(text, 'X') > kMaxX || count(text, '/') > kMaxSlashes) continue;
      return text;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  static int count(const std::string& text, char ch) {
    int n = 0;
    for (char c : text) n += c == ch;
    return n;
  }

  // expression -> term {("+" | "-") term}
  std::string expression(int depth) {
    std::string text = term(depth);
    const int more = pick(depth == 0 ? 3 : 2);
    for (int k = 0; k < more; ++k) text += (pick(2) ? "+" : "-") + term(depth);
    return text;
  }
  // term -> power {("*" | "/") power}
  std::string term(int depth) {
    std::string text = power(depth);
    const int more = pick(3) == 0 ? 1 + pick(2) : 0;
    for (int k = 0; k < more; ++k) text += (pick(3) ? "*" : "/") + power(depth);
    return text;
  }
  // power -> signed {"^" signed}
  std::string power(int depth) {
    std::string text = signedPrimary(depth);
    // A number to the tenth (1E10) inside a sine leaves a finite difference
    // no digits to work with, so numbers get small exponents only.
    const bool number = text.find('X') == std::string::npos;
    if (pick(5) == 0)
      text += "^" + (pick(3) ? std::string(kNumbers[pick(number ? 4 : 5)]) : signedPrimary(depth));
    if (pick(30) == 0) text += "^" + signedPrimary(depth);
    return text;
  }
  std::string signedPrimary(int depth) { return (pick(8) == 0 ? "-" : "") + primary(depth); }
  std::string primary(int depth) {
    const int kind = depth >= 3 ? pick(2) : pick(8);
    switch (kind) {
      case 0:
      case 1:
      case 2:
        return "X";
      case 3:
        return kNumbers[pick(10)];
      case 4:
        return "(" + expression(depth + 1) + ")";
      case 5:
        if (pick(4) == 0) return std::string(kFunctions[pick(9)]) + primary(depth + 1);
        [[fallthrough]];
      default:
        return std::string(kFunctions[pick(9)]) + "(" + expression(depth + 1) + ")";
    }
  }
  std::string rawText() {
    std::string text;
    const int length = 1 + pick(16);
    for (int k = 0; k < length; ++k) text += kAlphabet[pick(static_cast<int>(sizeof kAlphabet - 1))];
    return text;
  }
  std::string mutated(std::string text) {
    if (text.empty()) return text;
    const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
    switch (pick(3)) {
      case 0:
        text.erase(at, 1);
        break;
      case 1:
        text.insert(at, 1, kAlphabet[pick(static_cast<int>(sizeof kAlphabet - 1))]);
        break;
      default:
        text[at] = kAlphabet[pick(static_cast<int>(sizeof kAlphabet - 1))];
        break;
    }
    return text;
  }

  std::mt19937 random_;
};

std::string numberText(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "(%.17g)", x);
  return buffer;
}

struct Value {
  double value = 0;
  bool syntaxError = false;
  bool defined = true;
  bool divisionByZero = false;
};

Value valueAt(const std::string& text, double x) {
  Value v;
  v.value = evaluate(substituteX(text, numberText(x)), v.syntaxError, v.defined, v.divisionByZero);
  return v;
}

// The shown text in the evaluator's language: braces are parentheses, "2X"
// is 2*X and a logarithm of a bare base is a call.
std::string readable(std::string text) {
  for (char& ch : text) {
    if (ch == '{') ch = '(';
    if (ch == '}') ch = ')';
  }
  for (std::size_t k = text.find("2X"); k != std::string::npos; k = text.find("2X", k + 3))
    text.replace(k, 2, "2*X");
  for (std::size_t k = text.find("LN"); k != std::string::npos; k = text.find("LN", k + 2)) {
    const std::size_t base = k + 2;
    if (base >= text.size() || text[base] == '(') continue;
    std::size_t end = base;
    if (base < text.size() && text[base] == 'X') {
      end = base + 1;
    } else {
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
      if (end > base && end < text.size() && text[end] == 'E') {
        end += 2;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
          ++end;
      }
    }
    if (end == base || end > text.size()) continue;
    text.insert(end, ")");
    text.insert(base, "(");
  }
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  return text;
}

// The slope of f at x from central differences at three steps, or false
// when f is not defined and smooth around x. The steps are not multiples of
// each other, so that a function that jumps (a sawtooth such as
// ARCTAN(COTAN(u)) with a steep u) does not pass for a smooth one.
bool slopeAt(const std::string& f, double x, double& slope) {
  constexpr double kSteps[] = {kStep, 0.61 * kStep, 0.37 * kStep};
  double differences[3];
  for (int k = 0; k < 3; ++k) {
    const double h = kSteps[k];
    const Value above = valueAt(f, x + h);
    const Value below = valueAt(f, x - h);
    if (above.syntaxError || below.syntaxError || !above.defined || !below.defined) return false;
    differences[k] = (above.value - below.value) / (2 * h);
  }
  const Value here = valueAt(f, x);
  if (here.syntaxError || !here.defined) return false;
  const double scale = std::max(1.0, std::fabs(differences[2]));
  for (int k = 0; k < 2; ++k)
    if (std::fabs(differences[k] - differences[2]) > 1e-5 * scale) return false;
  // The error of a central difference goes with the square of the step.
  const double a = kSteps[0] * kSteps[0], b = kSteps[2] * kSteps[2];
  slope = (a * differences[2] - b * differences[0]) / (a - b);
  return true;
}

struct Tally {
  int tried = 0, unreadable = 0, refused = 0, derived = 0, shown = 0;
  int points = 0, undefinedPoints = 0, undefinedWithoutLn = 0, wrong = 0;
};

TEST(DerivativeProperty, AgreesWithFiniteDifferences) {
  Generator generator(20240611);
  Tally tally;
  std::vector<std::string> reports, undefinedReports, refusals;
  for (int n = 0; n < 30000; ++n) {
    const std::string f = generator.function();
    ++tally.tried;
    const Value probe = valueAt(f, 0.3125);
    if (probe.syntaxError) {
      ++tally.unreadable;
      continue;
    }
    if (f.find("ABS") != std::string::npos) continue;
    const std::string shown = derivativeText(f);
    if (shown == "Non posso derivare") {
      ++tally.refused;
      if (refusals.size() < 40) refusals.push_back(f);
      continue;
    }
    ++tally.derived;
    if (shown.size() <= kShownCharacters) ++tally.shown;
    const std::string d = readable(shown);
    bool wrong = false;
    for (double x : kPoints) {
      double slope = 0;
      if (!slopeAt(f, x, slope)) continue;
      ++tally.points;
      // Scaled down so that a large slope is not taken for an undefined one.
      const Value v = valueAt("(" + d + ")/1000000", x);
      const double value = v.value * 1000000;
      if (v.syntaxError) {
        wrong = true;
      } else if (!v.defined) {
        ++tally.undefinedPoints;
        const bool variableExponent = shown.find('{') != std::string::npos;
        tally.undefinedWithoutLn += !variableExponent;
        if (!variableExponent && undefinedReports.size() < 20) {
          char line[400];
          std::snprintf(line, sizeof line, "%s -> %s at x=%g (slope %.6g)", f.c_str(), shown.c_str(), x, slope);
          undefinedReports.push_back(line);
        }
      } else if (std::fabs(value - slope) > 1e-5 * std::max(1.0, std::fabs(slope))) {
        wrong = true;
      }
      if (wrong) {
        if (reports.size() < 30) {
          char line[400];
          std::snprintf(line, sizeof line, "%s -> %s at x=%g: %.10g, slope %.10g%s", f.c_str(),
                        shown.c_str(), x, value, slope, v.syntaxError ? " (unreadable)" : "");
          reports.push_back(line);
        }
        break;
      }
    }
    tally.wrong += wrong;
  }
  std::printf(
      "functions tried %d, unreadable %d, refused %d, derived %d (of which up to 68 characters "
      "%d), points compared %d, points with an undefined derivative %d (%d without a variable "
      "exponent), functions wrong %d\n",
      tally.tried, tally.unreadable, tally.refused, tally.derived, tally.shown, tally.points,
      tally.undefinedPoints, tally.undefinedWithoutLn, tally.wrong);
  for (const std::string& line : reports) std::printf("  %s\n", line.c_str());
  for (const std::string& line : undefinedReports) std::printf("  undefined: %s\n", line.c_str());
  for (const std::string& line : refusals) std::printf("  refused: %s\n", line.c_str());
  EXPECT_EQ(tally.wrong, 0);
  // Where the function is smooth the derivative may still be undefined: the
  // variable-exponent rule takes the logarithm of a base that can be negative
  // ("X^X" at X < 0, where the evaluator defines some powers), and a power in
  // the derivative can leave the range where the function's own power does
  // not. Anything else would show up here.
  EXPECT_LT(tally.undefinedWithoutLn, tally.points / 1000);
  const int readable = tally.tried - tally.unreadable;
  EXPECT_LT(tally.refused, readable / 10);
}

}  // namespace
