#include "study/symbolic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace study_cotan {

using namespace GiNaC;

DECLARE_FUNCTION_1P(cotan)

ex cotanEvalf(const ex& x) {
  if (is_a<numeric>(x)) return cos(ex_to<numeric>(x)) / sin(ex_to<numeric>(x));
  return cotan(x).hold();
}
ex cotanDerivative(const ex& x, unsigned) {
  return -1 - pow(cotan(x), 2);
}

REGISTER_FUNCTION(cotan, evalf_func(cotanEvalf).derivative_func(cotanDerivative))

}  // namespace study_cotan

namespace {

using namespace GiNaC;

// Token values must lie within the real type's range; a number outside it is
// written as a product of numbers that do.
constexpr double kLargestToken = 1e38;
constexpr double kSmallestToken = 1e-38;
constexpr int kSplitDecades = 30;
// Whole numbers of up to 15 digits are written exactly; larger ones in the
// shortest form of the nearest double.
constexpr double kExactWhole = 1e15;
// An integer power above this is never expanded or brought over one
// denominator: the polynomials it gives are too large to work on in time.
constexpr long kLargestExpandedPower = 64;

struct Unwritable : std::runtime_error {
  Unwritable() : std::runtime_error("not writable in the program's language") {}
};

// The shortest text of a positive double that reads back as it, in the
// language's number syntax ("0.5", "1E20", "1.5E-7"), within token range.
std::string shortestText(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  const int exponent = std::stoi(text.substr(e + 1));
  return text.substr(0, e) + "E" + std::to_string(exponent);
}

// A positive finite value as a primary or a product of numbers in range.
std::string positiveNumberText(double v) {
  if (!std::isfinite(v) || v <= 0) throw Unwritable();
  if (v >= kSmallestToken && v < kLargestToken) return shortestText(v);
  std::string factors;
  const double split = std::pow(10.0, kSplitDecades);
  if (v >= kLargestToken) {
    while (v >= kLargestToken) v /= split, factors += "*1E30";
  } else {
    while (v < kSmallestToken) v *= split, factors += "/1E30";
  }
  return "(" + shortestText(v) + factors + ")";
}

bool isDecimalDenominator(numeric q) {
  while (q.is_even()) q = q / 2;
  while (irem(q, 5).is_zero()) q = q / 5;
  return q == 1;
}

// A positive integer as a number text.
std::string wholeText(const numeric& n) {
  if (n < kExactWhole) return std::to_string(n.to_long());
  return positiveNumberText(n.to_double());
}

const numeric& numericOf(const ex& e) {
  return ex_to<numeric>(e);
}

bool isPositiveDecimal(const ex& e) {
  if (!is_a<numeric>(e)) return false;
  const numeric& n = numericOf(e);
  if (!n.is_real() || !n.is_positive()) return false;
  return !n.is_rational() || isDecimalDenominator(n.denom());
}

// A positive number that is written as one token: a whole number or a
// finite decimal.
std::string decimalText(const numeric& n) {
  if (n.is_integer()) return wholeText(n);
  return positiveNumberText(n.to_double());
}

struct Printer {
  const realsymbol& x = symbolX();

  std::string sum(const ex& e);
  std::string primary(const ex& e);
  std::string factor(const ex& e, bool& isPower);

  // A sign and the term without it.
  static bool negative(const ex& e) {
    if (is_a<numeric>(e)) return numericOf(e).is_real() && numericOf(e).is_negative();
    if (is_a<mul>(e)) {
      for (std::size_t i = 0; i < e.nops(); ++i)
        if (is_a<numeric>(e.op(i)) && numericOf(e.op(i)).is_negative()) return true;
    }
    return false;
  }

  double xExponent(const ex& t) const {
    if (t.is_equal(x)) return 1;
    if (is_a<power>(t) && t.op(0).is_equal(x) && is_a<numeric>(t.op(1)) &&
        numericOf(t.op(1)).is_real())
      return numericOf(t.op(1)).to_double();
    if (is_a<mul>(t)) {
      double sum = 0;
      for (std::size_t i = 0; i < t.nops(); ++i) sum += xExponent(t.op(i));
      return sum;
    }
    return 0;
  }

  // The product of a positive term: coefficient and factors over the
  // factors with a negative numeric exponent. When the term follows a
  // leading minus and its first factor is a power, that factor goes in
  // parentheses: the minus would bind to its base ("-(X^2)*SIN(X)").
  std::string product(const ex& t, bool afterMinus) {
    std::vector<ex> factors;
    numeric coefficient = 1;
    if (is_a<mul>(t)) {
      for (std::size_t i = 0; i < t.nops(); ++i) {
        if (is_a<numeric>(t.op(i)))
          coefficient *= numericOf(t.op(i));
        else
          factors.push_back(t.op(i));
      }
    } else if (is_a<numeric>(t)) {
      coefficient = numericOf(t);
    } else {
      factors.push_back(t);
    }
    if (!coefficient.is_real()) throw Unwritable();
    std::vector<std::string> numerator, denominator;
    bool firstIsPower = false;
    if (coefficient.is_rational() && !isDecimalDenominator(coefficient.denom())) {
      if (coefficient.numer() != 1 || factors.empty())
        numerator.push_back(wholeText(coefficient.numer()));
      denominator.push_back(wholeText(coefficient.denom()));
    } else if (coefficient != 1 || factors.empty()) {
      numerator.push_back(positiveNumberText(coefficient.to_double()));
    }
    // The number first, then the factors in the order GiNaC keeps them,
    // the powers of X in front.
    std::stable_sort(factors.begin(), factors.end(), [this](const ex& a, const ex& b) {
      return xExponent(a) > xExponent(b);
    });
    for (const ex& f : factors) {
      bool isPower = false;
      if (is_a<power>(f) && is_a<numeric>(f.op(1)) && numericOf(f.op(1)).is_real() &&
          numericOf(f.op(1)).is_negative()) {
        denominator.push_back(factor(pow(f.op(0), -f.op(1)), isPower));
      } else {
        numerator.push_back(factor(f, isPower));
        if (numerator.size() == 1) firstIsPower = isPower;
      }
    }
    if (numerator.empty()) numerator.push_back("1");
    if (afterMinus && firstIsPower) numerator.front() = "(" + numerator.front() + ")";
    std::string text = join(numerator);
    if (denominator.size() == 1) text += "/" + denominator.front();
    if (denominator.size() > 1) text += "/(" + join(denominator) + ")";
    return text;
  }

  static std::string join(const std::vector<std::string>& factors) {
    std::string text;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      if (i > 0) text += '*';
      text += factors[i];
    }
    return text;
  }
};

std::string Printer::sum(const ex& e) {
  std::vector<ex> terms;
  if (is_a<add>(e)) {
    for (std::size_t i = 0; i < e.nops(); ++i) terms.push_back(e.op(i));
  } else {
    terms.push_back(e);
  }
  // Descending powers of X, the terms without X last.
  std::stable_sort(terms.begin(), terms.end(), [this](const ex& a, const ex& b) {
    const bool aHas = a.has(x), bHas = b.has(x);
    if (aHas != bHas) return aHas;
    return xExponent(a) > xExponent(b);
  });
  std::string text;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const bool minus = negative(terms[i]);
    const ex positive = minus ? ex(-terms[i]) : terms[i];
    if (i == 0) {
      if (minus) text += '-';
      text += product(positive, minus);
    } else {
      text += minus ? "-" : "+";
      text += product(positive, false);
    }
  }
  return text;
}

std::string Printer::primary(const ex& e) {
  if (e.is_equal(x)) return "X";
  if (is_a<numeric>(e)) {
    const numeric& n = numericOf(e);
    if (!n.is_real()) throw Unwritable();
    if (isPositiveDecimal(e)) return decimalText(n);
    return "(" + sum(e) + ")";
  }
  if (is_a<constant>(e)) {
    if (e.is_equal(Pi)) return "(4*ARCTAN(1))";
    throw Unwritable();
  }
  if (is_a<function>(e)) {
    const std::string name = ex_to<function>(e).get_name();
    static const std::pair<const char*, const char*> kNames[] = {
        {"sin", "SIN"},  {"cos", "COS"}, {"tan", "TAN"}, {"atan", "ARCTAN"},
        {"exp", "ESP"},  {"log", "LN"},  {"abs", "ABS"}, {"cotan", "COTAN"}};
    for (const auto& [ginac, ours] : kNames)
      if (name == ginac && e.nops() == 1) return std::string(ours) + "(" + sum(e.op(0)) + ")";
    throw Unwritable();
  }
  if (is_a<add>(e) || is_a<mul>(e) || is_a<power>(e)) return "(" + sum(e) + ")";
  throw Unwritable();
}

// A factor at the power level of the grammar: a primary or base^exponent.
std::string Printer::factor(const ex& e, bool& isPower) {
  isPower = false;
  if (!is_a<power>(e)) return primary(e);
  const ex& base = e.op(0);
  const ex& exponent = e.op(1);
  if (exponent.is_equal(numeric(1, 2))) return "SQRT(" + sum(base) + ")";
  isPower = true;
  std::string baseText = primary(base);
  std::string exponentText;
  if (exponent.is_equal(x) || isPositiveDecimal(exponent))
    exponentText = primary(exponent);
  else
    exponentText = "(" + sum(exponent) + ")";
  return baseText + "^" + exponentText;
}

// An estimate of the number of terms that expand or normal would produce;
// infinity for what must not be expanded at all.
double expandedTerms(const ex& e) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (is_a<add>(e)) {
    double terms = 0;
    for (std::size_t i = 0; i < e.nops(); ++i) terms += expandedTerms(e.op(i));
    return terms;
  }
  if (is_a<mul>(e)) {
    double terms = 1;
    for (std::size_t i = 0; i < e.nops(); ++i) terms *= expandedTerms(e.op(i));
    return terms;
  }
  if (is_a<power>(e)) {
    const double base = expandedTerms(e.op(0));
    const ex& exponent = e.op(1);
    if (!is_a<numeric>(exponent) || !numericOf(exponent).is_integer()) return base;
    const numeric n = abs(numericOf(exponent));
    if (n > kLargestExpandedPower) return kNever;
    if (base <= 1) return 1;
    // Terms of (t1 + ... + tk)^n: C(n + k - 1, k - 1).
    const double k = base, m = n.to_double();
    return std::exp(std::lgamma(m + k) - std::lgamma(k) - std::lgamma(m + 1));
  }
  if (is_a<function>(e)) {
    double terms = 1;
    for (std::size_t i = 0; i < e.nops(); ++i) terms += expandedTerms(e.op(i));
    return terms;
  }
  return 1;
}

}  // namespace

const GiNaC::realsymbol& symbolX() {
  static const GiNaC::realsymbol x("X");
  return x;
}

GiNaC::ex cotanOf(const GiNaC::ex& argument) {
  return study_cotan::cotan(argument);
}

std::optional<std::string> programText(const GiNaC::ex& e) {
  try {
    Printer printer;
    return printer.sum(e);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

GiNaC::ex readableForm(const GiNaC::ex& e) {
  std::vector<GiNaC::ex> candidates{e};
  try {
    if (expandedTerms(e) <= kLargestExpansion) {
      candidates.push_back(GiNaC::expand(e));
      candidates.push_back(GiNaC::normal(e));
    }
  } catch (const std::exception&) {
  }
  GiNaC::ex best = e;
  std::size_t bestLength = std::numeric_limits<std::size_t>::max();
  for (const GiNaC::ex& candidate : candidates) {
    const std::optional<std::string> text = programText(candidate);
    if (text && text->size() < bestLength) best = candidate, bestLength = text->size();
  }
  return best;
}

std::optional<GiNaC::ex> derivativeOf(const GiNaC::ex& e) {
  try {
    return readableForm(e.diff(symbolX()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
