#include "study/limits.h"

#include <ginac/ginac.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "expr/natural_domain.h"
#include "study/digits_scope.h"
#include "study/symbolic.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

constexpr int kSeriesOrder = 6;
constexpr int kCheckDecade = 10;
constexpr int kCheckDigits = 60;
// A series' answer stands when the value at the check point is this close
// (relative to max(1, |limit|)) to a finite limit, or at least this large,
// of the right sign, for an infinite one.
constexpr double kCheckTolerance = 1e-4;
constexpr double kCheckLarge = 1e4;
// A slope found from values is taken as the fraction p/q (q at most this)
// that lies within kSlopeTolerance of it; without one there is no intercept.
constexpr long kLargestSlopeDenominator = 1000;
constexpr double kSlopeTolerance = 1e-12;

// CLN's floats wrap around instead of overflowing when an exponent nears
// 2^62 bits; an exponential of an argument beyond this is no value.
const numeric kLargestExponent = numeric(10).power(15);

// e^a, where a is no farther out than kLargestExponent.
std::optional<numeric> exponential(const numeric& a) {
  if (GiNaC::abs(a) > kLargestExponent) return std::nullopt;
  return GiNaC::exp(a);
}

numeric toFloat(const numeric& n) {
  return GiNaC::ex_to<numeric>(n.evalf());
}

// The exact rational of a double, built from pieces that fit an int on
// every platform.
numeric exactRational(double v) {
  if (v == 0) return 0;
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(v), &exponent);
  const auto whole = static_cast<long long>(std::ldexp(mantissa, 53));
  const numeric high(static_cast<int>(whole >> 26)), low(static_cast<int>(whole & ((1 << 26) - 1)));
  const numeric value = (high * numeric(1 << 26) + low) * numeric(2).power(exponent - 53);
  return v < 0 ? -value : value;
}

// The function of the tree in CLN's precision, with the study's meaning.
struct Precise {
  const ExpressionTree& tree;
  std::vector<bool> withX;
  explicit Precise(const ExpressionTree& t) : tree(t), withX(nodesWithX(t)) {}

  static std::optional<numeric> function(Function f, const numeric& a) {
    switch (f) {
      case Function::Abs:
        return GiNaC::abs(a);
      case Function::Sqrt:
        if (a.is_negative()) return std::nullopt;
        return GiNaC::sqrt(a);
      case Function::Sqr:
        return a * a;
      case Function::Sin:
        return GiNaC::sin(a);
      case Function::Cos:
        return GiNaC::cos(a);
      case Function::Tan: {
        const numeric c = GiNaC::cos(a);
        if (c.is_zero()) return std::nullopt;
        return GiNaC::sin(a) / c;
      }
      case Function::Cotan: {
        const numeric s = GiNaC::sin(a);
        if (s.is_zero()) return std::nullopt;
        return GiNaC::cos(a) / s;
      }
      case Function::Arctan:
        return GiNaC::atan(a);
      case Function::Ln:
        if (!a.is_positive()) return std::nullopt;
        return GiNaC::log(a);
      case Function::Esp:
        return exponential(a);
    }
    return std::nullopt;
  }

  std::optional<numeric> power(const ExpressionNode& n, const numeric& b, const numeric& e) const {
    if (withX[static_cast<std::size_t>(n.right)]) {
      if (!b.is_positive()) return std::nullopt;
      return exponential(e * GiNaC::log(b));
    }
    if (b.is_zero()) {
      if (e.is_negative()) return std::nullopt;
      return numeric(0);
    }
    const double exponent = e.to_double();
    if (std::fabs(exponent) < 0x1p31 && exponent == std::floor(exponent))
      return b.power(numeric(static_cast<int>(exponent)));
    if (b.is_positive()) return exponential(e * GiNaC::log(b));
    const PowerSign sign = negativeBaseSign(exponent);
    if (sign == PowerSign::Undefined) return std::nullopt;
    const std::optional<numeric> magnitude = exponential(e * GiNaC::log(-b));
    if (!magnitude) return std::nullopt;
    return sign == PowerSign::Negative ? -*magnitude : *magnitude;
  }

  std::optional<numeric> operator()(const numeric& x) const {
    std::vector<numeric> v(tree.nodes.size());
    try {
      for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        const ExpressionNode& n = tree.nodes[i];
        const auto l = static_cast<std::size_t>(n.left), r = static_cast<std::size_t>(n.right);
        std::optional<numeric> value;
        switch (n.kind) {
          case NodeKind::Number:
            value = toFloat(exactNumber(n.value));
            break;
          case NodeKind::Pi:
            value = GiNaC::ex_to<numeric>(GiNaC::Pi.evalf());
            break;
          case NodeKind::X:
            value = x;
            break;
          case NodeKind::Negate:
            value = -v[l];
            break;
          case NodeKind::Add:
            value = v[l] + v[r];
            break;
          case NodeKind::Subtract:
            value = v[l] - v[r];
            break;
          case NodeKind::Multiply:
            value = v[l] * v[r];
            break;
          case NodeKind::Divide:
            if (!v[r].is_zero()) value = v[l] / v[r];
            break;
          case NodeKind::Power:
            value = power(n, v[l], v[r]);
            break;
          case NodeKind::Function:
            value = function(n.function, v[l]);
            break;
        }
        if (!value || !value->is_real()) return std::nullopt;
        v[i] = *value;
      }
    } catch (...) {
      // CLN's overflow and underflow: no value that far out.
      return std::nullopt;
    }
    return v.back();
  }
};

using Values = std::function<std::optional<numeric>(const numeric&)>;

// The point of decade k on the way to the place, in the precision it needs.
numeric approachPoint(const LimitRequest& r, int k) {
  // GiNaC takes a whole number from a long, which has 32 bits in the
  // browser's worker: these come by text.
  static const numeric factor = numeric(std::to_string(kApproachNumerator).c_str()) /
                                numeric(std::to_string(kApproachDenominator).c_str());
  const numeric step = numeric(10).power(k) * factor;
  if (r.place == LimitPlace::PlusInfinity) return toFloat(step);
  if (r.place == LimitPlace::MinusInfinity) return toFloat(-step);
  const numeric scale = std::fabs(r.at) > 1 ? exactRational(std::fabs(r.at)) : numeric(1);
  return toFloat(exactRational(r.at) + numeric(r.side) * scale / step);
}

std::vector<numeric> approach(const Values& values, const LimitRequest& r) {
  std::vector<numeric> found;
  for (int k : kDecades) {
    if (r.place == LimitPlace::Point && !r.exactPoint && std::pow(10.0, -k) < kInexactDistance)
      break;
    const DigitsScope digits(kDigitsBeyond + k);
    if (const std::optional<numeric> v = values(approachPoint(r, k))) found.push_back(*v);
  }
  return found;
}

int signOf(const numeric& v) {
  return v.is_positive() ? 1 : v.is_negative() ? -1 : 0;
}

LimitAnswer number(const numeric& v) {
  LimitAnswer a;
  const double d =
      GiNaC::abs(v) < numeric(1, 1000000) * numeric(10).power(-294) ? 0 : v.to_double();
  if (!std::isfinite(d)) return a;
  a.kind = LimitKind::Number;
  a.value = d;
  return a;
}

LimitAnswer infinite(int sign) {
  LimitAnswer a;
  a.kind = sign > 0 ? LimitKind::PlusInfinity : LimitKind::MinusInfinity;
  return a;
}

// The settling rule of the header, on values in the order they approach.
LimitAnswer settle(const std::vector<numeric>& v) {
  const std::size_t n = v.size();
  if (n < 3) return {};
  const numeric& last = v[n - 1];
  const numeric tolerance = numeric(1, 100000000) * std::max(numeric(1), GiNaC::abs(last));
  if (GiNaC::abs(v[n - 1] - v[n - 2]) <= tolerance && GiNaC::abs(v[n - 2] - v[n - 3]) <= tolerance)
    return number(last);
  if (n < 4) return {};
  const numeric factor(3, 2);
  bool falls = true, grows = true, oneSign = true, upDown = false;
  for (std::size_t i = n - 3; i < n; ++i) {
    if (!(GiNaC::abs(v[i]) * factor <= GiNaC::abs(v[i - 1]))) falls = false;
    if (!(GiNaC::abs(v[i]) >= factor * GiNaC::abs(v[i - 1]))) grows = false;
    if (i > n - 3 && signOf(v[i] - v[i - 1]) * signOf(v[i - 1] - v[i - 2]) < 0) upDown = true;
  }
  for (std::size_t i = n - 4; i < n; ++i)
    if (signOf(v[i]) == 0 || signOf(v[i]) != signOf(last)) oneSign = false;
  if (falls) return number(0);
  if (grows && oneSign) return infinite(signOf(last));
  numeric before = 1, lastFour = 0;
  for (std::size_t i = 0; i + 4 < n; ++i) before = std::max(before, GiNaC::abs(v[i]));
  for (std::size_t i = n - 4; i < n; ++i) lastFour = std::max(lastFour, GiNaC::abs(v[i]));
  if ((!oneSign || upDown) && lastFour <= numeric(static_cast<int>(kBoundedFactor)) * before) {
    LimitAnswer none;
    none.kind = LimitKind::None;
    return none;
  }
  return {};
}

// The answer of GiNaC's series, with the exact leading coefficient of a
// finite limit.
struct SeriesAnswer {
  LimitAnswer answer;
  ex exact;
};

std::optional<SeriesAnswer> bySeries(const ex& f, const LimitRequest& r) {
  try {
    const DigitsScope digits(kCheckDigits);
    const GiNaC::realsymbol t("t");
    const bool atPoint = r.place == LimitPlace::Point;
    const ex& x = symbolX();
    const ex g = atPoint ? f : f.subs(x == 1 / t);
    const ex var = atPoint ? x : ex(t);
    const ex point = atPoint ? ex(exactRational(r.at)) : ex(0);
    const int side = atPoint ? r.side : r.place == LimitPlace::PlusInfinity ? 1 : -1;
    const ex s = g.series(var == point, kSeriesOrder);
    if (!GiNaC::is_a<GiNaC::pseries>(s)) return std::nullopt;
    const auto& p = GiNaC::ex_to<GiNaC::pseries>(s);
    for (int n = p.ldegree(var); n <= p.degree(var); ++n) {
      const ex c = p.coeff(var, n);
      if (c.is_zero()) continue;
      if (GiNaC::is_order_function(c) || c.has(var) || c.has(x)) return std::nullopt;
      const ex value = c.evalf();
      if (!GiNaC::is_a<numeric>(value) || !GiNaC::ex_to<numeric>(value).is_real())
        return std::nullopt;
      const numeric cn = GiNaC::ex_to<numeric>(value);
      if (n > 0) return SeriesAnswer{number(0), 0};
      if (n == 0) return SeriesAnswer{number(cn), c};
      int sign = signOf(cn);
      if (side < 0 && n % 2 != 0) sign = -sign;
      return SeriesAnswer{infinite(sign), 0};
    }
  } catch (...) {
  }
  return std::nullopt;
}

// Whether a value near the place agrees with a series' answer.
bool agrees(const Values& values, const LimitRequest& r, const LimitAnswer& a) {
  const DigitsScope digits(kCheckDigits);
  const std::optional<numeric> v = values(approachPoint(r, kCheckDecade));
  if (!v) return true;
  const double d = v->to_double();
  if (a.kind == LimitKind::Number)
    return std::fabs(d - a.value) <= kCheckTolerance * std::fmax(1, std::fabs(a.value));
  const int sign = a.kind == LimitKind::PlusInfinity ? 1 : -1;
  return d * sign >= kCheckLarge;
}

// A limit by series where one agrees with the values, otherwise by the
// values; exact is the limit's exact form when the series gave one.
LimitAnswer decide(const std::optional<ex>& f, const Values& values, const LimitRequest& r,
                   std::optional<ex>& exact) {
  exact.reset();
  // A series at a double near the end would be taken where f is regular.
  if (f && (r.place != LimitPlace::Point || r.exactPoint)) {
    if (const std::optional<SeriesAnswer> s = bySeries(*f, r); s && agrees(values, r, s->answer)) {
      if (s->answer.kind == LimitKind::Number) exact = s->exact;
      return s->answer;
    }
  }
  return settle(approach(values, r));
}

// A slope found from values as an exact fraction p/q, q at most
// kLargestSlopeDenominator, when one lies within kSlopeTolerance of it: the
// first convergent of its continued fraction to do so.
std::optional<ex> exactSlope(double m) {
  const double magnitude = std::fabs(m);
  double hPrevious = 1, h = std::floor(magnitude), kPrevious = 0, k = 1;
  double rest = magnitude - h;
  for (;;) {
    if (std::fabs(magnitude - h / k) <= kSlopeTolerance * std::fmax(1, magnitude))
      return ex(numeric(static_cast<int>(m < 0 ? -h : h), static_cast<int>(k)));
    if (rest <= 0) return std::nullopt;
    const double a = std::floor(1 / rest);
    rest = 1 / rest - a;
    const double hNext = a * h + hPrevious, kNext = a * k + kPrevious;
    if (kNext > kLargestSlopeDenominator || hNext > 1e9) return std::nullopt;
    hPrevious = h, h = hNext, kPrevious = k, k = kNext;
  }
}

// At infinity, where f is infinite: y = m*X + q with m = lim f/X and
// q = lim f - m*X, both numbers and m not 0.
void obliqueAsymptote(const std::optional<ex>& f, const Values& values, const LimitRequest& r,
                      LimitAnswer& answer) {
  std::optional<ex> exact;
  const Values ratio = [&](const numeric& x) -> std::optional<numeric> {
    const std::optional<numeric> v = values(x);
    if (!v) return std::nullopt;
    return *v / x;
  };
  const std::optional<ex> fOverX = f ? std::optional<ex>(*f / symbolX()) : std::nullopt;
  const LimitAnswer slope = decide(fOverX, ratio, r, exact);
  if (slope.kind != LimitKind::Number || slope.value == 0) return;
  std::optional<ex> m = exact;
  if (!m) m = exactSlope(slope.value);
  if (!m) return;
  const ex mExact = *m;
  const Values rest = [&](const numeric& x) -> std::optional<numeric> {
    const std::optional<numeric> v = values(x);
    if (!v) return std::nullopt;
    const ex mv = mExact.evalf();
    if (!GiNaC::is_a<numeric>(mv)) return std::nullopt;
    return *v - GiNaC::ex_to<numeric>(mv) * x;
  };
  const std::optional<ex> fMinus = f ? std::optional<ex>(*f - mExact * symbolX()) : std::nullopt;
  const LimitAnswer intercept = decide(fMinus, rest, r, exact);
  if (intercept.kind != LimitKind::Number) return;
  answer.slope = slope.value;
  answer.intercept = intercept.value;
}

}  // namespace

LimitAnswer limitOf(const ExpressionTree& tree, const LimitRequest& request) {
  try {
    const Precise precise(tree);
    const Values values = [&precise](const numeric& x) { return precise(x); };
    const std::optional<ex> f = ginacExpression(tree);
    std::optional<ex> exact;
    LimitAnswer answer = decide(f, values, request, exact);
    const bool atInfinity = request.place != LimitPlace::Point;
    if (atInfinity &&
        (answer.kind == LimitKind::PlusInfinity || answer.kind == LimitKind::MinusInfinity))
      obliqueAsymptote(f, values, request, answer);
    return answer;
  } catch (...) {
    return {};
  }
}
