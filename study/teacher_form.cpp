#include "study/teacher_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "expr/expression_tree.h"
#include "expr/grammar.h"
#include "expr/number_text.h"
#include "study/symbolic.h"

namespace {

using namespace GiNaC;

// A float is taken as its decimal when that has at most this many digits.
constexpr int kLongestExactDecimal = 15;
// normal() and factor() are given nothing larger than this many nodes or
// kLargestExpandedTerms terms when expanded, no
// integer power of a sum above kLargestPower and no fraction of larger
// terms as an exponent: their work grows too fast beyond.
constexpr std::size_t kLargestNormalized = 400;
constexpr long kLargestPower = 64;
constexpr double kLargestExpandedTerms = 5000;

struct Unwritable : std::runtime_error {
  Unwritable() : std::runtime_error("not writable in the program's language") {}
};

const numeric& numericOf(const ex& e) {
  return ex_to<numeric>(e);
}

struct ExactDecimals : map_function {
  ex operator()(const ex& e) override {
    if (!is_a<numeric>(e)) return e.map(*this);
    const numeric& n = numericOf(e);
    if (!n.is_real() || n.is_rational()) return e;
    const double v = n.to_double();
    if (!std::isfinite(v) || v == 0) return e;
    const ShortestDecimal d = shortestDecimal(std::fabs(v));
    if (d.count > kLongestExactDecimal) return e;
    numeric digits = 0;
    for (int i = 0; i < d.count; ++i) digits = digits * 10 + (d.digits[i] - '0');
    const numeric q = digits * numeric(10).power(d.exponent - (d.count - 1));
    return v < 0 ? -q : q;
  }
};

// A text is written only for an expression of at most this many nodes: as
// a tree, the derivative of a tower of powers shares its parts and would
// print at a length that doubles with each level.
constexpr std::size_t kLargestWritten = 2000;

// The nodes of e as a tree, counted up to limit and no further.
std::size_t nodeCount(const ex& e, std::size_t limit) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < e.nops() && count <= limit; ++i)
    count += nodeCount(e.op(i), limit - count);
  return count;
}

// Every power with X in its exponent made a symbol of its own, as normal()
// would make it but without taking (X^X)^X for X^X; back gives them back.
// The same power is the same symbol wherever it stands.
struct PowersAsSymbols : map_function {
  exmap back;
  exmap forward;
  ex operator()(const ex& e) override {
    if (is_a<power>(e) && !is_a<numeric>(e.op(1))) {
      if (const auto known = forward.find(e); known != forward.end()) return known->second;
      const symbol s;
      back[s] = e;
      forward[e] = s;
      return s;
    }
    return e.map(*this);
  }
};

// An upper estimate of the terms expand() would give e, capped at cap
// (FIXME: symbolic.cpp keeps a private estimate of the same kind; one
// exported estimate would serve both).
double expansionTerms(const ex& e, double cap) {
  if (is_a<add>(e) || is_a<mul>(e)) {
    double terms = is_a<add>(e) ? 0 : 1;
    for (std::size_t i = 0; i < e.nops() && terms <= cap; ++i) {
      const double part = expansionTerms(e.op(i), cap);
      terms = is_a<add>(e) ? terms + part : terms * part;
    }
    return std::min(terms, cap + 1);
  }
  // A power below the fraction bar stays a factor of the denominator.
  if (is_a<power>(e) && is_a<numeric>(e.op(1)) && numericOf(e.op(1)).is_integer() &&
      numericOf(e.op(1)).is_positive()) {
    const double base = expansionTerms(e.op(0), cap);
    const double n = numericOf(e.op(1)).to_double();
    if (base <= 1) return 1;
    // (t1 + ... + tk)^n has C(n + k - 1, k - 1) terms.
    return std::min(std::exp(std::lgamma(n + base) - std::lgamma(base) - std::lgamma(n + 1)),
                    cap + 1);
  }
  return 1;
}

// Whether normal() and factor() may be given e (see kLargestNormalized).
bool fitForNormal(const ex& e) {
  if (is_a<power>(e)) {
    if (!is_a<numeric>(e.op(1))) return true;
    if (!numericOf(e.op(1)).is_rational()) return false;
    const numeric n = numericOf(e.op(1));
    if (abs(n.numer()) > kLargestPower || n.denom() > kLargestPower) return false;
  }
  for (std::size_t i = 0; i < e.nops(); ++i)
    if (!fitForNormal(e.op(i))) return false;
  return true;
}

// A polynomial in X and nothing else: GiNaC's is_polynomial also takes
// LN(X) and other functions as coefficients.
bool isPolynomialInX(const ex& e) {
  if (is_a<function>(e)) return false;
  if (is_a<power>(e) && !(is_a<numeric>(e.op(1)) && numericOf(e.op(1)).is_nonneg_integer()))
    return false;
  for (std::size_t i = 0; i < e.nops(); ++i)
    if (!isPolynomialInX(e.op(i))) return false;
  return true;
}

// The numerator as a teacher shows it: common factors taken out and the
// polynomial parts factored, when it has three terms or more or its terms
// share a factor other than a number (X, ESP(X), a power X^X made a
// symbol); otherwise expanded. factored says which.
ex shownNumerator(const ex& numerator, bool& factored) {
  const ex x = symbolX();
  const ex expanded = expand(numerator);
  factored = false;
  if (!is_a<add>(expanded)) return numerator;
  const ex common = collect_common_factors(expanded);
  bool shared = false;
  if (is_a<mul>(common))
    for (std::size_t i = 0; i < common.nops(); ++i)
      shared = shared || (!is_a<add>(common.op(i)) && !is_a<numeric>(common.op(i)));
  if (!shared && expanded.nops() < 3) return expanded;
  factored = true;
  if (isPolynomialInX(expanded)) return factor(expanded);
  if (!is_a<mul>(common)) return common;
  ex product = 1;
  for (std::size_t i = 0; i < common.nops(); ++i) {
    const ex& f = common.op(i);
    product *= is_a<add>(f) && isPolynomialInX(f) ? factor(f) : f;
  }
  return product;
}

// A sum with a term that has X below the fraction bar.
bool fractionAtTop(const ex& e) {
  if (!is_a<add>(e)) return false;
  for (std::size_t i = 0; i < e.nops(); ++i) {
    ex t = e.op(i);
    const std::size_t parts = is_a<mul>(t) ? t.nops() : 1;
    for (std::size_t j = 0; j < parts; ++j) {
      const ex f = is_a<mul>(t) ? t.op(j) : t;
      if (is_a<power>(f) && f.op(0).has(symbolX()) && is_a<numeric>(f.op(1)) &&
          numericOf(f.op(1)).is_negative())
        return true;
    }
  }
  return false;
}

// A text's values against another's at a few points where both have one,
// as the program reads them: the guard against a rewriting that is no
// identity.
bool sameValues(const std::string& a, const std::string& b) {
  constexpr double kPoints[] = {0.7318, 1.2913, 2.1771, -0.8437, 3.5127};
  constexpr double kTolerance = 1e-9;
  const TreeReading ra = readExpressionTree(a), rb = readExpressionTree(b);
  if (ra.syntaxError || rb.syntaxError) return false;
  for (double t : kPoints) {
    const TreeValue va = evaluateTree(ra.tree, t), vb = evaluateTree(rb.tree, t);
    if (va.status != ValueStatus::Defined || vb.status != ValueStatus::Defined) continue;
    if (std::fabs(va.value - vb.value) > kTolerance * std::fmax(1, std::fabs(vb.value)))
      return false;
  }
  return true;
}

std::string floatText(double v);

// A positive whole number: exactly up to kExactWhole, beyond that the
// nearest double, as a product of numbers within the language's range.
constexpr double kExactWhole = 1e15;
constexpr double kLargestToken = 1e38;
std::string wholeText(const numeric& n) {
  if (n.is_zero()) return "0";
  if (n >= kExactWhole) {
    double v = n.to_double();
    if (!std::isfinite(v)) throw Unwritable();
    if (v < kLargestToken) return floatText(v);
    std::string factors;
    while (v >= kLargestToken) v /= 1e30, factors += "*1E30";
    return "(" + floatText(v) + factors + ")";
  }
  std::string text;
  numeric m = n;
  while (m > 0) {
    text.insert(text.begin(), static_cast<char>('0' + irem(m, 10).to_int()));
    m = iquo(m, 10);
  }
  return text;
}

std::string floatText(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e != std::string::npos)
    text = text.substr(0, e) + "E" + std::to_string(std::stoi(text.substr(e + 1)));
  return text;
}

struct Printer {
  const realsymbol& x = symbolX();

  // The degree in X of a term, for the order of a sum.
  double degree(const ex& t) const {
    if (t.is_equal(x)) return 1;
    if (is_a<power>(t) && is_a<numeric>(t.op(1)) && numericOf(t.op(1)).is_real())
      return degree(t.op(0)) * numericOf(t.op(1)).to_double();
    if (is_a<mul>(t)) {
      double sum = 0;
      for (std::size_t i = 0; i < t.nops(); ++i) sum += degree(t.op(i));
      return sum;
    }
    if (is_a<add>(t)) {
      double most = 0;
      for (std::size_t i = 0; i < t.nops(); ++i) most = std::max(most, degree(t.op(i)));
      return most;
    }
    return 0;
  }

  struct Term {
    bool minus;
    bool hasX;
    double degree;
    std::string text;     // after a "+" or "-"
    std::string leading;  // the same at the start of the text, after a minus
  };

  Term term(const ex& t) {
    numeric coefficient = 1;
    std::vector<ex> factors;
    for (std::size_t i = 0, n = is_a<mul>(t) ? t.nops() : 1; i < n; ++i) {
      const ex f = is_a<mul>(t) ? t.op(i) : t;
      if (is_a<numeric>(f))
        coefficient *= numericOf(f);
      else
        factors.push_back(f);
    }
    if (!coefficient.is_real()) throw Unwritable();
    Term w{coefficient.is_negative(), t.has(x), degree(t), "", ""};
    product(abs(coefficient), factors, w.minus, w.text, w.leading);
    return w;
  }

  struct Factor {
    int rank;  // powers of X, then polynomials, then the rest
    double degree;
    std::string text;
    bool isPower;
    bool below;  // under the fraction bar
  };

  bool leadsWithMinus(const ex& s) { return sum(s).front() == '-'; }

  // A factor b^n; a sum b under a whole power n may be written negated,
  // which changes the sign of the term when n is odd: a sum that would
  // begin with a minus is turned round ((X^2-4*X+1) for -X^2+4*X-1), and
  // one negated sum takes the minus of a negative term ((1-LN(X))/X^2).
  // normal() gives the numerator either sign from run to run: this way
  // both give one text.
  Factor written(const ex& f, bool& minus, bool& absorbed) {
    ex base = f, exponent = 1;
    if (is_a<power>(f)) base = f.op(0), exponent = f.op(1);
    const bool below = is_a<numeric>(exponent) && numericOf(exponent).is_real() &&
                       numericOf(exponent).is_negative();
    if (below) exponent = -exponent;
    const bool whole = is_a<numeric>(exponent) && numericOf(exponent).is_integer();
    const bool odd = whole && numericOf(exponent).is_odd();
    bool negate = false;
    if (whole && is_a<add>(base)) {
      const bool leads = leadsWithMinus(base), negatedLeads = leadsWithMinus(expand(-base));
      negate = leads && !negatedLeads;
      if (!negate && minus && !absorbed && odd && !leads && !negatedLeads) negate = absorbed = true;
      if (negate && odd) minus = !minus;
    }
    const int rank = base.is_equal(x) ? 0 : (is_a<add>(base) && isPolynomialInX(base) ? 1 : 2);
    Factor w{rank, degree(base), "", false, below};
    if (negate) {
      w.text = "(" + sum(expand(-base)) + ")";
      if (!exponent.is_equal(1)) w.text += "^" + wholeText(numericOf(exponent)), w.isPower = true;
    } else {
      w.text = factor(exponent.is_equal(1) ? base : pow(base, exponent), w.isPower);
    }
    return w;
  }

  // The factors in the order they are offered the minus of their term: the
  // ones above the fraction bar first, each group by its text, so that the
  // order GiNaC keeps them in, which changes from run to run, does not
  // decide which one takes it.
  std::vector<ex> inWritingOrder(const std::vector<ex>& factors) {
    std::vector<std::pair<std::pair<bool, std::string>, ex>> keyed;
    for (const ex& f : factors) {
      const bool below = is_a<power>(f) && is_a<numeric>(f.op(1)) && numericOf(f.op(1)).is_real() &&
                         numericOf(f.op(1)).is_negative();
      bool isPower = false;
      keyed.push_back({{below, factor(f, isPower)}, f});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ex> ordered;
    for (const auto& k : keyed) ordered.push_back(k.second);
    return ordered;
  }

  // A positive coefficient and the factors, as "a*b/(c*d)". leading is the
  // same text for the start of a negated term: a power standing first goes
  // in parentheses there, since "-X^2" is (-X)^2.
  void product(const numeric& coefficient, const std::vector<ex>& factors, bool& minus,
               std::string& text, std::string& leading) {
    std::vector<Factor> above, below;
    bool absorbed = false;
    for (const ex& f : inWritingOrder(factors)) {
      Factor w = written(f, minus, absorbed);
      (w.below ? below : above).push_back(std::move(w));
    }
    // Among factors of one degree, a minus before a plus: (X-1)*(X+1).
    auto order = [](const Factor& a, const Factor& b) {
      if (a.rank != b.rank) return a.rank < b.rank;
      if (a.degree != b.degree) return a.degree < b.degree;
      auto key = [](char c) { return c == '-' ? '+' : (c == '+' ? '-' : c); };
      return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(),
                                          b.text.end(),
                                          [&](char l, char r) { return key(l) < key(r); });
    };
    std::sort(above.begin(), above.end(), order);
    std::sort(below.begin(), below.end(), order);
    std::vector<std::string> top, bottom;
    if (coefficient.is_rational()) {
      if (coefficient.numer() != 1 || above.empty()) top.push_back(wholeText(coefficient.numer()));
      if (coefficient.denom() != 1) bottom.push_back(wholeText(coefficient.denom()));
    } else {
      top.push_back(floatText(coefficient.to_double()));
    }
    const bool firstIsPower = top.empty() && !above.empty() && above.front().isPower;
    for (const Factor& f : above) top.push_back(f.text);
    for (const Factor& f : below) bottom.push_back(f.text);
    std::string under;
    if (bottom.size() == 1) under = "/" + bottom.front();
    if (bottom.size() > 1) under = "/(" + join(bottom) + ")";
    text = join(top) + under;
    if (firstIsPower) top.front() = "(" + top.front() + ")";
    leading = join(top) + under;
  }

  static std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? "*" : "") + parts[i];
    return text;
  }

  // Each sum is written once: a factor's sign is read from its text before
  // the factor is written, and nested sums would be written over and over,
  // three times as often at each level.
  std::map<ex, std::string, ex_is_less> written_;

  std::string sum(const ex& e) {
    if (const auto known = written_.find(e); known != written_.end()) return known->second;
    std::string text = unwrittenSum(e);
    written_.emplace(e, text);
    return text;
  }

  std::string unwrittenSum(const ex& e) {
    std::vector<Term> terms;
    for (std::size_t i = 0, n = is_a<add>(e) ? e.nops() : 1; i < n; ++i)
      terms.push_back(term(is_a<add>(e) ? e.op(i) : e));
    std::sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
      if (a.hasX != b.hasX) return a.hasX;
      if (a.degree != b.degree) return a.degree > b.degree;
      return a.text < b.text;
    });
    if (terms.front().minus && !terms.back().minus) std::reverse(terms.begin(), terms.end());
    // -(COTAN(X)^2+1) rather than -(COTAN(X)^2)-1.
    const bool allMinus =
        std::all_of(terms.begin(), terms.end(), [](const Term& t) { return t.minus; });
    if (allMinus && terms.size() > 1 && terms.front().leading != terms.front().text) {
      std::string text = "-(" + terms.front().text;
      for (std::size_t i = 1; i < terms.size(); ++i) text += "+" + terms[i].text;
      return text + ")";
    }
    std::string text;
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (i == 0)
        text = terms[i].minus ? "-" + terms[i].leading : terms[i].text;
      else
        text += (terms[i].minus ? "-" : "+") + terms[i].text;
    }
    return text;
  }

  std::string primary(const ex& e) {
    if (e.is_equal(x)) return "X";
    if (e.is_equal(Pi)) return std::string(kPiName);
    if (is_a<numeric>(e)) {
      const numeric& n = numericOf(e);
      if (!n.is_real()) throw Unwritable();
      if (n.is_integer() && n.is_positive()) return wholeText(n);
      return "(" + sum(e) + ")";
    }
    if (is_a<function>(e)) {
      static const std::pair<const char*, Function> kNames[] = {
          {"sin", Function::Sin},     {"cos", Function::Cos},    {"tan", Function::Tan},
          {"atan", Function::Arctan}, {"exp", Function::Esp},    {"log", Function::Ln},
          {"abs", Function::Abs},     {"cotan", Function::Cotan}};
      const std::string name = ex_to<function>(e).get_name();
      for (const auto& [ginac, ours] : kNames)
        if (name == ginac && e.nops() == 1)
          return std::string(functionName(ours)) + "(" + sum(e.op(0)) + ")";
      throw Unwritable();
    }
    if (is_a<add>(e) || is_a<mul>(e) || is_a<power>(e)) return "(" + sum(e) + ")";
    throw Unwritable();
  }

  std::string factor(const ex& e, bool& isPower) {
    isPower = false;
    if (!is_a<power>(e)) return primary(e);
    const ex& base = e.op(0);
    const ex& exponent = e.op(1);
    if (exponent.is_equal(numeric(1, 2)))
      return std::string(functionName(Function::Sqrt)) + "(" + sum(base) + ")";
    isPower = true;
    std::string power = primary(base) + "^";
    if (is_a<numeric>(exponent) && numericOf(exponent).is_integer() &&
        numericOf(exponent).is_positive())
      return power + wholeText(numericOf(exponent));
    if (exponent.is_equal(x)) return power + "X";
    return power + "(" + sum(exponent) + ")";
  }
};

}  // namespace

GiNaC::ex exactRationals(const GiNaC::ex& e) {
  ExactDecimals exact;
  try {
    return exact(e);
  } catch (const std::exception&) {
    return e;
  }
}

std::optional<std::string> teacherText(const GiNaC::ex& e) {
  if (nodeCount(e, kLargestWritten) > kLargestWritten) return std::nullopt;
  try {
    Printer printer;
    return printer.sum(e);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

GiNaC::ex teacherForm(const GiNaC::ex& e) {
  if (nodeCount(e, kLargestNormalized) > kLargestNormalized) return e;
  const GiNaC::ex exact = exactRationals(e);
  const std::optional<std::string> asItStands = teacherText(exact);
  if (!fitForNormal(exact) || expansionTerms(exact, kLargestExpandedTerms) > kLargestExpandedTerms)
    return exact;
  // A sum with ABS in it takes the readable form (the shortest of the sum,
  // its expansion and normal()): (X-1)/ABS(X-1)-(X+1)/ABS(X+1) is exactly 0
  // in doubles where it is 0, but over one denominator with its numerator
  // expanded it is a difference of rounded products, in which the study
  // would find signs.
  if (GiNaC::is_a<GiNaC::add>(exact) && exact.has(GiNaC::abs(GiNaC::wild())))
    return readableForm(exact);
  try {
    PowersAsSymbols symbols;
    const GiNaC::ex fraction = GiNaC::numer_denom(GiNaC::normal(symbols(exact)));
    bool factored = false;
    const GiNaC::ex numerator = shownNumerator(fraction.op(0), factored);
    const GiNaC::ex over = (numerator / fraction.op(1)).subs(symbols.back);
    const std::optional<std::string> overText = teacherText(over);
    if (!overText) return exact;
    if (!asItStands) return over;
    if (!sameValues(*overText, *asItStands)) return exact;
    if (fractionAtTop(exact) || factored) return over;
    return asItStands->size() < overText->size() ? exact : over;
  } catch (const std::exception&) {
    return exact;
  }
}

std::optional<std::string> teacherDerivativeText(const GiNaC::ex& f, int order) {
  try {
    GiNaC::ex d = exactRationals(f);
    for (int i = 0; i < order; ++i) d = teacherForm(d.diff(symbolX()));
    return teacherText(d);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
