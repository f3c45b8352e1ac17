// Random functions of the function entry's alphabet against a finite
// difference: every derivative text that is not a refusal must give, where
// the function is smooth, the slope the evaluator's own values show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
const char* const kNumbers[] = {"2",   "3", "1", "0.5",  "10", ".5", "2.5",
                                "1E1", "4", "0", "2E-1", "3.", "PI"};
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
        // What the evaluator also reads: one "+" in front, and closing
        // parentheses left out at the end.
        if (pick(20) == 0) text.insert(0, "+");
        while (pick(10) == 0 && !text.empty() && text.back() == ')') text.pop_back();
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
      text += "^" + (pick(3) || number ? std::string(kNumbers[pick(number ? 4 : 5)])
                                       : signedPrimary(depth));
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
        return kNumbers[pick(13)];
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
    for (int k = 0; k < length; ++k)
      text += kAlphabet[pick(static_cast<int>(sizeof kAlphabet - 1))];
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
      while (end < text.size() &&
             (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
      if (end > base && end < text.size() && text[end] == 'E') {
        end += 2;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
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

// Central differences of f at x, or false where f is not defined there or
// the evaluator skipped a division (the graph then is not the formula).
bool difference(const std::string& f, double x, double h, double& d) {
  const Value above = valueAt(f, x + h);
  const Value below = valueAt(f, x - h);
  for (const Value& v : {above, below})
    if (v.syntaxError || !v.defined || v.divisionByZero) return false;
  d = (above.value - below.value) / (2 * h);
  return true;
}

// The slope at x from three steps, the error of a central difference going
// with the square of the step; the steps are not multiples of each other, so
// that a sawtooth (ARCTAN(COTAN(u)) with a steep u) does not pass for smooth.
bool extrapolated(const std::string& f, double x, double h, double& slope) {
  const double steps[] = {h, 0.61 * h, 0.37 * h};
  double d[3];
  for (int k = 0; k < 3; ++k)
    if (!difference(f, x, steps[k], d[k])) return false;
  const double scale = std::max(1.0, std::fabs(d[2]));
  for (int k = 0; k < 2; ++k)
    if (std::fabs(d[k] - d[2]) > 1e-2 * scale) return false;
  const double a = steps[0] * steps[0], b = steps[2] * steps[2];
  slope = (a * d[2] - b * d[0]) / (a - b);
  const double check = (steps[1] * steps[1] * d[2] - b * d[1]) / (steps[1] * steps[1] - b);
  return std::fabs(check - slope) <= 1e-6 * scale;
}

// The slope of f at x, or false when f is not smooth around x at every
// scale from 1E-2 down to 1E-8: the coarse steps see a function that only
// rounding makes flat (a sine of 3E12 + X), the fine ones a wave too fast
// for the middle steps (a cotangent of X^10 at X = 3.8). A fine step leaves
// room for the rounding of f itself.
bool slopeAt(const std::string& f, double x, double& slope) {
  const Value here = valueAt(f, x);
  if (here.syntaxError || !here.defined || here.divisionByZero) return false;
  double coarse = 0;
  if (!extrapolated(f, x, kStep, slope) || !extrapolated(f, x, 100 * kStep, coarse)) return false;
  const double scale = std::max(1.0, std::fabs(slope));
  if (std::fabs(coarse - slope) > 1e-5 * scale) return false;
  for (const double h : {1e-2 * kStep, 1e-4 * kStep}) {
    double fine = 0;
    if (!difference(f, x, h, fine)) return false;
    if (std::fabs(fine - slope) > 1e-5 * scale + 1e-15 / h * std::fabs(here.value)) return false;
  }
  return true;
}

// Whether some part of f (any text within it that the evaluator reads) has
// a value beyond 1E7 at x, against which the rest of f loses its digits.
bool hugePart(const std::string& f, double x) {
  for (std::size_t first = 0; first < f.size(); ++first) {
    for (std::size_t last = first + 1; last <= f.size(); ++last) {
      const Value v = valueAt(f.substr(first, last - first), x);
      if (!v.syntaxError && std::fabs(v.value) > 1e7) return true;
    }
  }
  return false;
}

struct Tally {
  int tried = 0, unreadable = 0, refused = 0, derived = 0, shown = 0;
  int points = 0, undefinedPoints = 0, undefinedWithoutLn = 0, wrong = 0, illConditioned = 0;
  int zeroUnderNegativePower = 0;
};

// The text with every parenthesised exponent taken by its magnitude: the
// sign rule of a negative base and the power limit read |e| alike, so where
// this is defined and the text is not, a base of 0 met a negative exponent,
// which has no value ("SQRT(X-X)" gives "(1/2)*(X-X)^(-1/2)*...").
std::string exponentsByMagnitude(std::string text) {
  for (std::size_t k = text.find("^("); k != std::string::npos; k = text.find("^(", k + 5))
    text.replace(k, 2, "^ABS(");
  return text;
}

// GRAFELIO_PROPERTY_COUNT and GRAFELIO_PROPERTY_SEED run other functions.
int fromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

TEST(DerivativeProperty, AgreesWithFiniteDifferences) {
  Generator generator(static_cast<unsigned>(fromEnvironment("GRAFELIO_PROPERTY_SEED", 20240611)));
  const int count = fromEnvironment("GRAFELIO_PROPERTY_COUNT", 20000);
  Tally tally;
  std::vector<std::string> reports, undefinedReports, refusals;
  for (int n = 0; n < count; ++n) {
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
      // A derivative that a step of 1E-10 changes is made of rounding noise
      // (a sine of 3E11 whose argument is constant but for the rounding).
      const Value near = valueAt("(" + d + ")/1000000", x + 1e-10);
      if (!v.syntaxError && v.defined && near.defined &&
          std::fabs(near.value * 1000000 - value) > 1e-6 * std::max(1.0, std::fabs(slope)))
        continue;
      if (v.syntaxError) {
        wrong = true;
      } else if (!v.defined) {
        ++tally.undefinedPoints;
        const bool variableExponent = shown.find('{') != std::string::npos;
        const bool zeroBase =
            !variableExponent && valueAt("(" + exponentsByMagnitude(d) + ")/1000000", x).defined;
        tally.zeroUnderNegativePower += zeroBase;
        tally.undefinedWithoutLn += !variableExponent && !zeroBase;
        if (!variableExponent && !zeroBase && undefinedReports.size() < 20) {
          char line[400];
          std::snprintf(line, sizeof line, "%s -> %s at x=%g (slope %.6g)", f.c_str(),
                        shown.c_str(), x, slope);
          undefinedReports.push_back(line);
        }
      } else if (std::fabs(value - slope) > 1e-5 * std::max(1.0, std::fabs(slope))) {
        wrong = true;
      }
      if (wrong && hugePart(f, x)) {
        // Too large a part for a finite difference: COTAN(1E31+X*X) is flat
        // as computed, X is lost against 1E31.
        wrong = false;
        ++tally.illConditioned;
        break;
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
      "%d), points compared %d, points with an undefined derivative %d (%d with a base of 0 "
      "under a negative exponent, %d else without a variable exponent), functions with a part "
      "too large for a finite difference %d, functions wrong %d\n",
      tally.tried, tally.unreadable, tally.refused, tally.derived, tally.shown, tally.points,
      tally.undefinedPoints, tally.zeroUnderNegativePower, tally.undefinedWithoutLn,
      tally.illConditioned, tally.wrong);
  for (const std::string& line : reports) std::printf("  %s\n", line.c_str());
  for (const std::string& line : undefinedReports) std::printf("  undefined: %s\n", line.c_str());
  for (const std::string& line : refusals) std::printf("  refused: %s\n", line.c_str());
  EXPECT_EQ(tally.wrong, 0);
  EXPECT_LT(tally.illConditioned, tally.derived / 1000);
  // Where the function is smooth the derivative may still be undefined: the
  // variable-exponent rule takes the logarithm of a base that can be negative
  // ("X^X" at X < 0, where the evaluator defines some powers), and a power in
  // the derivative can leave the range where the function's own power does
  // not, and a root's derivative has a base of 0 under a negative exponent
  // where the function's root of 0 is 0 ("(1/2)*0^(-1/2)"). Anything else
  // would show up here.
  EXPECT_LT(tally.undefinedWithoutLn, tally.points / 1000);
  const int readable = tally.tried - tally.unreadable;
  EXPECT_LT(tally.refused, readable / 10);
}

}  // namespace
