#include "study/symbolic.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "expr/grammar.h"
#include "expr/number_text.h"
#include "platform/bounded_work.h"
#include "study/critical_points.h"
#include "study/period.h"
#include "study/study_function.h"
#include "study/teacher_form.h"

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

// From the program's grammar to GiNaC. Where GiNaC's meaning differs from
// the program's, and what the translation does about it:
// - Numbers are doubles in the program; each becomes the exact rational of
//   its shortest decimal (0.1 is 1/10), so that GiNaC works on them exactly
//   and they print back as they were typed. PI is GiNaC's exact Pi, written
//   back as PI.
// - A part without X is folded to the program's own value, from the
//   guard-free reading: for GiNaC a power of a negative number is the
//   complex principal value ((-8)^(1/3) is 1+1.73i, for the program the real
//   root -2, the sign taken from the exponent and the magnitude from |base|),
//   SQRT(-1) is I, 1/0 throws. The exact form (SQRT(2), SIN(1)) is kept only
//   where GiNaC's real value is the program's.
// - A power of a base with X under a constant exponent stays GiNaC's b^e,
//   whose rules are those of the principal value. For a negative base the
//   program has its own rule (a whole exponent by its parity, p/q with odd q
//   the real root, anything else no value). The difference never reaches
//   what the study reads: the derivatives are written back and read by the
//   program's rule, under which b^(p/q) with odd q is s*|b|^(p/q) with a
//   derivative (p/q)*b^(p/q-1)*b' read the same way, exactly what GiNaC's
//   power rule gives; with an even q, or an exponent that is no such
//   fraction, both have values only for b > 0. Writing sign and |b| out
//   would turn every derivative of X^(1/3) into a quotient of ABS powers.
// - A power with X in the exponent is exp(e*ln b) for GiNaC; where b < 0 the
//   program's real values exist only at scattered points, the study counts
//   them as none, and the derivative's LN(b) has none there either.
// - 0^e is 0: the program's value wherever it has one (e >= 0; 0^0 too),
//   where GiNaC would throw on 0^0 and on the log(0) in the derivative of
//   0^X.
// - LN and SQRT of negative numbers are complex for GiNaC and have no value
//   in the program; X^0 and X/X are 1 for GiNaC but 0 and no value at X = 0
//   in the program. The study reads the derivatives only where the function
//   itself has a value, and the function only through its own reading.

struct NoValue : std::runtime_error {
  NoValue() : std::runtime_error("a part without X has no value") {}
};
struct TooLarge : std::runtime_error {
  TooLarge() : std::runtime_error("an exact constant too large to compute") {}
};

// Exact powers of a constant only up to this exponent.
constexpr long kLargestExactPower = 64;
constexpr double kConstantTolerance = 1e-12;

// The exact rational of the shortest decimal of v.
ex exactDecimal(double v) {
  const ShortestDecimal decimal = shortestDecimal(std::fabs(v));
  // The digits as a text: up to 17 of them do not fit the 32-bit long of
  // wasm32.
  const std::string digits(decimal.digits, static_cast<std::size_t>(decimal.count));
  const numeric value =
      numeric(digits.c_str()) * numeric(10).power(decimal.exponent - (decimal.count - 1));
  return v < 0 ? ex(-value) : ex(value);
}

// Whether e is a number beyond kLargestExactPower (X/X-1000 is one for
// GiNaC), or a sum with such a number term.
bool hasLargeNumberTerm(const ex& e) {
  if (is_a<numeric>(e)) return abs(numericOf(e)) > kLargestExactPower;
  if (!is_a<add>(e)) return false;
  for (std::size_t i = 0; i < e.nops(); ++i)
    if (is_a<numeric>(e.op(i)) && abs(numericOf(e.op(i))) > kLargestExactPower) return true;
  return false;
}

struct Translator {
  const ExpressionTree& tree;
  std::vector<bool> hasX;

  explicit Translator(const ExpressionTree& t) : tree(t), hasX(nodesWithX(t)) {}

  static ex function(Function f, const ex& a) {
    switch (f) {
      case Function::Abs:
        return abs(a);
      case Function::Sqrt:
        return sqrt(a);
      case Function::Sqr:
        return pow(a, 2);
      case Function::Sin:
        return sin(a);
      case Function::Cos:
        return cos(a);
      case Function::Tan:
        return tan(a);
      case Function::Cotan:
        return cotanOf(a);
      case Function::Arctan:
        return atan(a);
      case Function::Ln:
        return log(a);
      case Function::Esp:
        return exp(a);
    }
    throw Unwritable();
  }

  // The node by the rules above; constant parts are folded.
  ex node(int i, bool exact) {
    if (!exact && !hasX[static_cast<std::size_t>(i)]) return folded(i);
    const ExpressionNode& n = tree.nodes[static_cast<std::size_t>(i)];
    switch (n.kind) {
      case NodeKind::Number:
        return exactDecimal(n.value);
      case NodeKind::X:
        return symbolX();
      case NodeKind::Pi:
        return Pi;
      case NodeKind::Negate:
        return -node(n.left, exact);
      case NodeKind::Add:
        return node(n.left, exact) + node(n.right, exact);
      case NodeKind::Subtract:
        return node(n.left, exact) - node(n.right, exact);
      case NodeKind::Multiply:
        return node(n.left, exact) * node(n.right, exact);
      case NodeKind::Divide:
        return node(n.left, exact) / node(n.right, exact);
      case NodeKind::Power: {
        const ex base = node(n.left, exact);
        const ex exponent = node(n.right, exact);
        // GiNaC would work out 7^(1000/3) as 7^333 * 7^(1/3), exactly.
        if (exact && is_a<numeric>(exponent) && abs(numericOf(exponent)) > kLargestExactPower)
          throw TooLarge();
        // GiNaC splits b^(e+n) into b^e * b^n and works b^n out exactly
        // (expands it, for a sum b): with a large whole n that is a number
        // of billions of digits. It also takes the numbers out of a base
        // under a large power n itself: (2*X+2)^n is 2^n*(X+1)^n for it,
        // worked out the same way. The same power as ESP(e*LN(b)) is left
        // alone.
        if (!base.is_zero() && hasLargeNumberTerm(exponent)) return exp(exponent * log(base));
        // 0^e is 0 in the program wherever it has a value (e >= 0); GiNaC
        // throws on 0^0, and on the log(0) of the derivative of 0^X.
        if (base.is_zero() && (!is_a<numeric>(exponent) || !numericOf(exponent).is_negative()))
          return 0;
        return pow(base, exponent);
      }
      case NodeKind::Function:
        return function(n.function, node(n.left, exact));
    }
    throw Unwritable();
  }

  // A part without X: the program's value, in GiNaC's exact form where
  // that has the same real value.
  ex folded(int i) {
    const TreeValue value = evaluateTree(subtreeOf(tree, i), 0);
    if (value.status != ValueStatus::Defined) throw NoValue();
    try {
      const ex exact = node(i, true);
      const ex approximate = evalf(exact);
      if (is_a<numeric>(approximate) && numericOf(approximate).is_real()) {
        const double v = numericOf(approximate).to_double();
        if (std::fabs(v - value.value) <= kConstantTolerance * std::fmax(1, std::fabs(value.value)))
          return exact;
      }
    } catch (const std::exception&) {
    }
    return exactDecimal(value.value);
  }
};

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
  std::string product(const ex& t, bool afterMinus, bool& flipped) {
    flipped = false;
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
    // The number first, then the powers of X, then the other factors by
    // their text (GiNaC's own order changes from run to run).
    struct Factor {
      bool below;  // in the denominator
      double exponent;
      std::string text;
      bool isPower;
    };
    std::vector<Factor> written;
    for (ex f : factors) {
      // A sum that would begin with a minus, under a whole power, is
      // written negated: (X^2-2*X-1) rather than (-(X^2)+2*X+1).
      ex base = f;
      numeric n = 1;
      if (is_a<power>(f) && is_a<numeric>(f.op(1)) && numericOf(f.op(1)).is_integer())
        base = f.op(0), n = numericOf(f.op(1));
      Factor w{false, xExponent(f), "", false};
      if (is_a<add>(base) && leadsWithMinus(base)) {
        // Written directly: GiNaC would take the sign out of (-base)^n again.
        if (n.is_odd()) flipped = !flipped;
        w.below = n.is_negative();
        w.text = "(" + sum(-base) + ")";
        if (abs(n) != 1) w.text += "^" + decimalText(abs(n)), w.isPower = true;
        if (w.below) w.exponent = -w.exponent;
      } else if (is_a<power>(f) && is_a<numeric>(f.op(1)) && numericOf(f.op(1)).is_real() &&
                 numericOf(f.op(1)).is_negative()) {
        w.below = true;
        w.exponent = -w.exponent;
        w.text = factor(pow(f.op(0), -f.op(1)), w.isPower);
      } else {
        w.text = factor(f, w.isPower);
      }
      written.push_back(std::move(w));
    }
    std::sort(written.begin(), written.end(), [](const Factor& a, const Factor& b) {
      if (a.exponent != b.exponent) return a.exponent > b.exponent;
      return a.text < b.text;
    });
    for (const Factor& w : written) {
      if (w.below) {
        denominator.push_back(w.text);
      } else {
        numerator.push_back(w.text);
        if (numerator.size() == 1) firstIsPower = w.isPower;
      }
    }
    if (numerator.empty()) numerator.push_back("1");
    if (afterMinus && firstIsPower) numerator.front() = "(" + numerator.front() + ")";
    std::string text = join(numerator);
    if (denominator.size() == 1) text += "/" + denominator.front();
    if (denominator.size() > 1) text += "/(" + join(denominator) + ")";
    return text;
  }

  struct Term {
    bool minus;
    ex positive;
    bool hasX;
    double exponent;
    std::string text;  // without the sign, as after a "+"
  };

  // The terms of e in the order they are written: descending powers of X,
  // the terms without X last; GiNaC's own order changes from run to run, so
  // ties go by their text.
  // Each sum is ordered once: a factor's sign is read from its terms before
  // it is written, and without the cache nested sums would be written over
  // and over, twice as often at each level.
  std::map<ex, std::vector<Term>, ex_is_less> ordered;

  const std::vector<Term>& sortedTerms(const ex& e) {
    if (const auto known = ordered.find(e); known != ordered.end()) return known->second;
    std::vector<Term> terms;
    auto addTerm = [&](const ex& t) {
      const bool minus = negative(t);
      const ex positive = minus ? ex(-t) : t;
      bool flipped = false;
      std::string text = product(positive, false, flipped);
      terms.push_back({minus != flipped, positive, t.has(x), xExponent(t), std::move(text)});
    };
    if (is_a<add>(e)) {
      for (std::size_t i = 0; i < e.nops(); ++i) addTerm(e.op(i));
    } else {
      addTerm(e);
    }
    std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
      if (a.hasX != b.hasX) return a.hasX;
      if (a.exponent != b.exponent) return a.exponent > b.exponent;
      return a.text < b.text;
    });
    return ordered.emplace(e, std::move(terms)).first->second;
  }

  bool leadsWithMinus(const ex& e) { return sortedTerms(e).front().minus; }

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
  if (e.is_zero()) return "0";
  // The cache is a map: what it adds meanwhile leaves these terms in place.
  const std::vector<Term>& terms = sortedTerms(e);
  std::string text;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i == 0) {
      bool flipped = false;
      text += terms[i].minus ? "-" + product(terms[i].positive, true, flipped) : terms[i].text;
    } else {
      text += terms[i].minus ? "-" : "+";
      text += terms[i].text;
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
    if (e.is_equal(Pi)) return std::string(kPiName);
    throw Unwritable();
  }
  if (is_a<function>(e)) {
    const std::string name = ex_to<function>(e).get_name();
    static const std::pair<const char*, const char*> kNames[] = {
        {"sin", "SIN"}, {"cos", "COS"}, {"tan", "TAN"}, {"atan", "ARCTAN"},
        {"exp", "ESP"}, {"log", "LN"},  {"abs", "ABS"}, {"cotan", "COTAN"}};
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
    if (hasLargeNumberTerm(exponent)) return kNever;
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

// What normal() must not be given. It takes (X^X)^X for X^X, so a power
// with X in its exponent is never brought over one denominator. It writes
// X^(p/q) as s^p with s = X^(1/q), and its gcd then raises numbers to the
// p-th power exactly: a fraction of large terms, as the 29999999/100000000
// of «X^.29999999», would take minutes and gigabytes.
bool unfitForNormal(const ex& e) {
  if (is_a<power>(e)) {
    if (!is_a<numeric>(e.op(1))) return true;
    const numeric exponent = numericOf(e.op(1));
    if (!exponent.is_integer() &&
        (abs(exponent.numer()) > kLargestExpandedPower || exponent.denom() > kLargestExpandedPower))
      return true;
  }
  for (std::size_t i = 0; i < e.nops(); ++i)
    if (unfitForNormal(e.op(i))) return true;
  return false;
}

// A rewritten form is kept only when its text has the values of the
// original's text at a few points where both have one (a guard against a
// simplification that is not an identity). The texts are read as the
// program reads them, in doubles: GiNaC's own evaluation of a power with a
// huge exponent would build a number of billions of digits.
bool sameValues(const std::string& candidate, const std::optional<std::string>& original) {
  constexpr double kPoints[] = {0.7318, 1.2913, 2.1771, -0.8437};
  constexpr double kTolerance = 1e-9;
  if (!original) return true;
  const TreeReading a = readExpressionTree(candidate);
  const TreeReading b = readExpressionTree(*original);
  if (a.syntaxError || b.syntaxError) return false;
  for (double t : kPoints) {
    const TreeValue va = evaluateTree(a.tree, t), vb = evaluateTree(b.tree, t);
    if (va.status != ValueStatus::Defined || vb.status != ValueStatus::Defined) continue;
    if (std::fabs(va.value - vb.value) > kTolerance * std::fmax(1, std::fabs(vb.value)))
      return false;
  }
  return true;
}

}  // namespace

std::optional<GiNaC::ex> ginacExpression(const ExpressionTree& tree) {
  if (tree.nodes.empty()) return std::nullopt;
  try {
    Translator translator(tree);
    return translator.node(tree.root(), false);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

GiNaC::numeric exactNumber(double v) {
  return GiNaC::ex_to<GiNaC::numeric>(exactDecimal(v));
}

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
      if (!unfitForNormal(e)) candidates.push_back(GiNaC::normal(e));
    }
  } catch (const std::exception&) {
  }
  GiNaC::ex best = e;
  const std::optional<std::string> original = programText(e);
  std::size_t bestLength = original ? original->size() : std::numeric_limits<std::size_t>::max();
  for (const GiNaC::ex& candidate : candidates) {
    const std::optional<std::string> text = programText(candidate);
    if (text && text->size() < bestLength && sameValues(*text, original))
      best = candidate, bestLength = text->size();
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

namespace {

// f(-X) against f(X), where GiNaC can tell.
Symmetry symmetryOf(const GiNaC::ex& f) {
  try {
    const GiNaC::ex mirrored = f.subs(symbolX() == -symbolX());
    if (readableForm(mirrored - f).is_zero()) return Symmetry::Even;
    if (readableForm(mirrored + f).is_zero()) return Symmetry::Odd;
  } catch (const std::exception&) {
  }
  return Symmetry::Unknown;
}

// The smallest period of f with its texts, where it has one that they can
// write.
void addPeriod(const GiNaC::ex& f, SymbolicTexts& texts) {
  const std::optional<GiNaC::ex> period = periodOf(f);
  if (!period) return;
  const std::optional<PeriodTexts> written = periodTexts(*period);
  if (!written) return;
  try {
    texts.period = GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(*period)).to_double();
  } catch (const std::exception&) {
    return;
  }
  texts.periodText = written->text;
  texts.periodReport = written->reportText;
}

// A derivative in a teacher's form (study/teacher_form.h) and its text.
struct TeacherDerivative {
  GiNaC::ex derivative;
  std::string text;
};

std::optional<TeacherDerivative> teacherDerivative(const GiNaC::ex& e) {
  try {
    const GiNaC::ex d = teacherForm(exactRationals(e).diff(symbolX()));
    if (const std::optional<std::string> text = teacherText(d)) return TeacherDerivative{d, *text};
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Where the teacher's form gives no text: the readable form's text of the
// derivative of e (of its derivative when twice).
std::optional<std::string> derivativeText(const std::optional<GiNaC::ex>& e, bool twice = false) {
  std::optional<GiNaC::ex> d = e ? derivativeOf(*e) : std::nullopt;
  if (d && twice) d = derivativeOf(*d);
  return d ? programText(*d) : std::nullopt;
}

}  // namespace

// The work in the order its parts are wanted, each part handed to done as
// soon as it is known: the derivative, the second derivative, the symmetry,
// then each limit asked for, the period and the critical points.
template <class Done>
void symbolicWork(const ExpressionTree& tree, const std::vector<LimitRequest>& limits,
                  const std::optional<WorkInterval>& interval, SymbolicTexts& texts, Done done) {
  const std::optional<GiNaC::ex> f = ginacExpression(tree);
  const std::optional<TeacherDerivative> first = f ? teacherDerivative(*f) : std::nullopt;
  texts.first = first ? first->text : derivativeText(f);
  done();
  const std::optional<TeacherDerivative> second =
      first ? teacherDerivative(first->derivative) : std::nullopt;
  texts.second = second ? second->text : derivativeText(first ? first->derivative : f, !first);
  done();
  if (f) texts.symmetry = symmetryOf(*f);
  done();
  for (const LimitRequest& request : limits) {
    texts.limits.push_back(limitOf(tree, request));
    done();
  }
  if (f) addPeriod(*f, texts);
  done();
  if (f && interval && interval->from <= interval->to)
    texts.criticalWithin =
        criticalPointsWithin(*f, exactNumber(interval->from), exactNumber(interval->to));
  done();
}

SymbolicTexts symbolicTexts(const ExpressionTree& tree, const std::vector<LimitRequest>& limits,
                            const std::optional<WorkInterval>& interval) {
  SymbolicTexts texts;
  symbolicWork(tree, limits, interval, texts, [] {});
  return texts;
}

namespace {

// The work in its own process: each part written as soon as it is known.
void symbolicChildWork(std::string_view input, const BoundedEmit& emit) {
  const ExpressionTree tree = symbolicWorkTree(input);
  if (tree.nodes.empty()) return;
  const std::vector<LimitRequest> limits = symbolicWorkLimits(input);
  SymbolicTexts found;
  const int lastLimit = 2 + static_cast<int>(limits.size());
  int part = 0;
  symbolicWork(tree, limits, symbolicWorkInterval(input), found, [&] {
    std::string out;
    if (part == 0) out = symbolicPartLine(found.first);
    if (part == 1) out = symbolicPartLine(found.second);
    if (part == 2) out = std::to_string(static_cast<int>(found.symmetry)) + "\n";
    if (part >= 3 && part <= lastLimit)
      out = symbolicLimitLine(found.limits[static_cast<std::size_t>(part - 3)]);
    if (part == lastLimit + 1) out = symbolicPeriodLine(found);
    if (part == lastLimit + 2) out = symbolicCriticalLine(found.criticalWithin);
    ++part;
    emit(out);
  });
}

// Linked into every executable that runs the study (CMakeLists.txt), so the
// hidden form of each finds the work.
[[maybe_unused]] const bool kSymbolicWorkRegistered =
    registerBoundedWork(kSymbolicWork, symbolicChildWork);

}  // namespace
