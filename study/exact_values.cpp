#include "study/exact_values.h"

#include <ginac/ginac.h>

#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "platform/bounded_work.h"
#include "study/digits_scope.h"
#include "study/exact_form.h"
#include "study/symbolic.h"
#include "study/symbolic_texts.h"

namespace {

using namespace GiNaC;

// A refined point must stay this close (relative to max(1, |x|)) to the
// double it came from, and an exact root or limit this close to its double.
constexpr double kNearDouble = 1e-6;
constexpr double kSameDouble = 1e-9;
// From a double, Newton's method doubles the digits of a simple zero at each
// step: 90 digits take 3 or 4; one that has not settled in this many steps
// is not near a simple zero (a pole of the function, a multiple zero, which
// is sought as a zero of the derivative), and each step of a large
// derivative in 90 digits is dear.
constexpr int kNewtonSteps = 12;
// Polynomial factors of a higher degree are not handed to factor(), whose
// time grows fast with it.
constexpr int kLargestFactorDegree = 12;
constexpr int kSeriesOrder = 4;

bool near(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::fmax(1, std::fabs(b));
}

// g at x in the working precision, where it is a real number.
std::optional<numeric> valueAt(const ex& g, const numeric& x) {
  try {
    const DigitsScope digits(kWorkDigits);
    const ex v = evalf(g.subs(symbolX() == x));
    if (!is_a<numeric>(v) || !ex_to<numeric>(v).is_real()) return std::nullopt;
    return ex_to<numeric>(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<numeric> numberOf(const ex& e) {
  try {
    const DigitsScope digits(kWorkDigits);
    const ex v = evalf(e);
    if (!is_a<numeric>(v) || !ex_to<numeric>(v).is_real()) return std::nullopt;
    return ex_to<numeric>(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

cln::cl_R clnOf(const numeric& n) {
  return cln::the<cln::cl_R>(n.to_cl_N());
}

// What the numbers of f are expected to be: algebraic without a
// transcendental function, angles where f has trigonometric ones only.
struct Kinds {
  NumberKind points = NumberKind::Any, values = NumberKind::Any;
};

Kinds kindsOf(const ex& f) {
  bool trigonometric = false, other = false;
  for (const_preorder_iterator i = f.preorder_begin(); i != f.preorder_end(); ++i) {
    if (!is_a<function>(*i)) continue;
    const std::string name = ex_to<function>(*i).get_name();
    if (name == "sin" || name == "cos" || name == "tan" || name == "cotan")
      trigonometric = true;
    else if (name != "abs")
      other = true;
  }
  if (!trigonometric && !other) return {NumberKind::Algebraic, NumberKind::Algebraic};
  if (!other) return {NumberKind::Angle, NumberKind::Any};
  return {};
}

// The parts of f where it may lose its value or its derivative: the bases
// of powers that are not whole and positive, the arguments of logarithms
// and absolute values, the cosine under a tangent and the sine under a
// cotangent.
std::vector<ex> partsOf(const ex& f) {
  std::vector<ex> parts;
  auto add = [&](const ex& p) {
    if (!p.has(symbolX())) return;
    for (const ex& known : parts)
      if (known.is_equal(p)) return;
    parts.push_back(p);
  };
  for (const_preorder_iterator i = f.preorder_begin(); i != f.preorder_end(); ++i) {
    const ex& e = *i;
    if (is_a<power>(e)) {
      const ex& exponent = e.op(1);
      if (!is_a<numeric>(exponent) || !ex_to<numeric>(exponent).is_pos_integer()) add(e.op(0));
    } else if (is_a<function>(e)) {
      const std::string name = ex_to<function>(e).get_name();
      if (name == "log" || name == "abs") add(e.op(0));
      if (name == "tan") add(cos(e.op(0)));
      if (name == "cotan") add(sin(e.op(0)));
    }
  }
  return parts;
}

// A point refined: its value in the working precision and, where the CAS
// found it, the exact number.
struct Refined {
  numeric value;
  std::optional<ex> exact;
};

// The roots of a polynomial factor of degree 1 or 2 with coefficients free
// of X.
std::vector<ex> lowDegreeRoots(const ex& p) {
  const int degree = p.degree(symbolX());
  const ex a = p.coeff(symbolX(), degree);
  if (degree == 1) return {-p.coeff(symbolX(), 0) / a};
  if (degree != 2) return {};
  const ex b = p.coeff(symbolX(), 1), c = p.coeff(symbolX(), 0);
  const ex discriminant = expand(b * b - 4 * a * c);
  const std::optional<numeric> d = numberOf(discriminant);
  if (!d || d->is_negative()) return {};
  return {(-b - sqrt(discriminant)) / (2 * a), (-b + sqrt(discriminant)) / (2 * a)};
}

void factorsOf(const ex& e, std::vector<ex>& out) {
  if (is_a<mul>(e)) {
    for (std::size_t i = 0; i < e.nops(); ++i) factorsOf(e.op(i), out);
  } else if (is_a<power>(e) && is_a<numeric>(e.op(1)) && ex_to<numeric>(e.op(1)).is_integer()) {
    factorsOf(e.op(0), out);
  } else if (e.has(symbolX())) {
    out.push_back(e);
  }
}

// The exact roots of g from the CAS: g over one denominator, each
// polynomial factor of its numerator factored, the roots of the factors of
// degree 1 and 2 by their formulas, with their values.
std::vector<std::pair<ex, double>> polynomialRoots(const ex& g) {
  std::vector<std::pair<ex, double>> roots;
  try {
    std::vector<ex> factors;
    factorsOf(numer(normal(g)), factors);
    for (const ex& candidate : factors) {
      if (!candidate.is_polynomial(symbolX()) || candidate.degree(symbolX()) > kLargestFactorDegree)
        continue;
      std::vector<ex> pieces;
      factorsOf(factor(expand(candidate)), pieces);
      for (const ex& piece : pieces)
        for (const ex& root : lowDegreeRoots(piece))
          if (const std::optional<numeric> r = numberOf(root))
            roots.push_back({root, r->to_double()});
    }
  } catch (const std::exception&) {
  }
  return roots;
}

// The CAS's roots of each expression the work seeks zeros of, worked out
// at its first zero: normal() and factor() of a large derivative are the
// work's costliest steps, the same for every point.
struct RootCache {
  std::map<const ex*, std::vector<std::pair<ex, double>>> found;
  std::optional<ex> near(const ex& g, double x) {
    auto at = found.find(&g);
    if (at == found.end()) at = found.emplace(&g, polynomialRoots(g)).first;
    for (const auto& [root, value] : at->second)
      if (::near(value, x, kSameDouble)) return root;
    return std::nullopt;
  }
};

// The start of Newton's method: the exact rational of the double, in the
// working precision.
numeric startOf(double x) {
  const DigitsScope digits(kWorkDigits);
  return ex_to<numeric>(exactNumber(x).evalf());
}

// Newton's method on g from x: a simple zero near x, in the working
// precision.
std::optional<numeric> newtonZero(const ex& g, double x) {
  try {
    const ex slope = g.diff(symbolX());
    const DigitsScope digits(kWorkDigits);
    numeric at = startOf(x);
    const numeric small = numeric(10).power(-(kWorkDigits - 5));
    for (int step = 0; step < kNewtonSteps; ++step) {
      const std::optional<numeric> v = valueAt(g, at), d = valueAt(slope, at);
      if (!v || !d) return std::nullopt;
      if (v->is_zero()) break;
      if (d->is_zero()) return std::nullopt;
      const numeric move = *v / *d;
      at -= move;
      if (abs(move) <= small * std::max(numeric(1), abs(at))) break;
      if (step + 1 == kNewtonSteps) return std::nullopt;
    }
    // A zero farther off is another one.
    if (!near(at.to_double(), x, kNearDouble)) return std::nullopt;
    return at;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// A zero of g near x: exact from the CAS, else by Newton on g, else, where
// the zero is multiple (Newton slows down there), a zero of g' where g is
// 0 in the working precision too.
std::optional<Refined> zeroNear(const ex& g, double x, bool refined, RootCache& cache) {
  if (const std::optional<ex> root = cache.near(g, x))
    if (const std::optional<numeric> v = numberOf(*root)) return Refined{*v, root};
  if (!refined) return std::nullopt;
  if (const std::optional<numeric> z = newtonZero(g, x)) return Refined{*z, std::nullopt};
  try {
    const ex slope = g.diff(symbolX());
    if (const std::optional<numeric> z = newtonZero(slope, x)) {
      const std::optional<numeric> v = valueAt(g, *z);
      if (v && abs(*v) <= numeric(10).power(-kTrustedDigits)) return Refined{*z, std::nullopt};
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The exact text of a number the CAS found, checked against the double it
// stands for.
std::optional<ExactText> provedText(const ex& number, double x) {
  const std::optional<numeric> v = numberOf(number);
  if (!v || !near(v->to_double(), x, kSameDouble)) return std::nullopt;
  try {
    for (const ex& form : {number, ex(normal(number)), ex(expand(number))})
      if (const std::optional<ExactForm> f = exactFormOf(form))
        return ExactText{f->text, f->reportText};
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<ExactText> recognised(const numeric& value, NumberKind kind) {
  if (const std::optional<ExactForm> f = exactForm(clnOf(value), kTrustedDigits, kind))
    return ExactText{f->text, f->reportText};
  return std::nullopt;
}

// The GiNaC expressions the work uses, made once.
struct Function {
  ex f, first, second;
  std::vector<ex> parts;
  Kinds kinds;
  mutable RootCache roots;  // keyed by the addresses of the above
};

// refined: whether a zero the CAS does not find is refined by Newton's
// method, which only a search for its form needs.
std::optional<Refined> refinePoint(const Function& fn, const ExactRequest& r, bool refined = true) {
  if (r.of == PointOf::Given) {
    const ex exact = exactNumber(r.x);
    if (const std::optional<numeric> v = numberOf(exact)) return Refined{*v, exact};
    return std::nullopt;
  }
  std::vector<const ex*> tried;
  if (r.of == PointOf::Function) tried.push_back(&fn.f);
  if (r.of == PointOf::First) tried.push_back(&fn.first);
  if (r.of == PointOf::Second) tried.push_back(&fn.second);
  for (const ex& p : fn.parts) tried.push_back(&p);
  for (const ex* g : tried)
    if (const std::optional<Refined> z = zeroNear(*g, r.x, refined, fn.roots)) return z;
  return std::nullopt;
}

// The exact point: the CAS's root where it prints in the class, else the
// form recognised from the refined value, which then stands for the point.
std::optional<ExactText> pointText(const Function& fn, Refined& p, double x,
                                   FormSearches& searches) {
  if (p.exact)
    if (std::optional<ExactText> t = provedText(*p.exact, x)) return t;
  if (!searches.wanted()) return std::nullopt;
  const std::optional<ExactForm> f = exactForm(clnOf(p.value), kTrustedDigits, fn.kinds.points);
  searches.found(f.has_value());
  if (!f) return std::nullopt;
  p.exact = f->value;
  return ExactText{f->text, f->reportText};
}

// Whether a number agrees with a value of the working precision to
// kCheckedDigits digits.
bool agrees(const ex& number, const numeric& value) {
  const std::optional<numeric> v = numberOf(number);
  if (!v) return false;
  const numeric bound = numeric(10).power(-kCheckedDigits) * std::max(numeric(1), abs(value));
  return abs(*v - value) <= bound;
}

// f at a refined point: the exact point substituted and simplified by the
// CAS, else f in the working precision there, recognised.
std::optional<ExactText> valueText(const Function& fn, const Refined& p, FormSearches& searches) {
  const std::optional<numeric> v = valueAt(fn.f, p.value);
  if (!v) return std::nullopt;
  if (p.exact) {
    try {
      const ex value = fn.f.subs(symbolX() == *p.exact);
      if (agrees(value, *v))
        if (std::optional<ExactText> t = provedText(value, v->to_double())) return t;
    } catch (const std::exception&) {
    }
  }
  if (!searches.wanted()) return std::nullopt;
  std::optional<ExactText> found = recognised(*v, fn.kinds.values);
  searches.found(found.has_value());
  return found;
}

// ARCTAN of an argument that grows without bound as t falls to 0 from
// above, which GiNaC's series does not take: atan(u) = ±π/2 - atan(1/u),
// the sign that of u near the place.
struct ArctanAtInfinity : map_function {
  const realsymbol& t;
  explicit ArctanAtInfinity(const realsymbol& variable) : t(variable) {}
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (!is_ex_the_function(mapped, atan)) return mapped;
    const ex u = mapped.op(0);
    const ex inverse = 1 / u;
    const ex s = inverse.series(t == 0, kSeriesOrder);
    if (!is_a<pseries>(s) || ex_to<pseries>(s).ldegree(t) < 1) return mapped;
    const std::optional<numeric> near = numberOf(u.subs(t == numeric(1, 1000000000)));
    if (!near || near->is_zero()) return mapped;
    return (near->is_positive() ? Pi : -Pi) / 2 - atan(inverse);
  }
};

// An exponential whose argument falls without bound as t falls to 0 from
// above, which GiNaC's series cannot expand (every term is 0): it is taken
// as 0. Where it met a factor that grows as fast (e^X·e^-X uncombined)
// that would be wrong, which the check against the study's own limit
// catches.
struct VanishingExponential : map_function {
  const realsymbol& t;
  explicit VanishingExponential(const realsymbol& variable) : t(variable) {}
  ex operator()(const ex& e) override {
    const ex mapped = e.map(*this);
    if (!is_ex_the_function(mapped, exp)) return mapped;
    const ex u = mapped.op(0);
    const ex s = (1 / u).series(t == 0, kSeriesOrder);
    if (!is_a<pseries>(s) || ex_to<pseries>(s).ldegree(t) < 1) return mapped;
    const std::optional<numeric> near = numberOf(u.subs(t == numeric(1, 1000000000)));
    if (!near || !near->is_negative()) return mapped;
    return 0;
  }
};

// The limit of g at the place by GiNaC's series: its constant term where
// the series has no negative powers and no logarithms.
std::optional<ex> seriesLimit(const ex& g, const LimitRequest& r, const ex& point) {
  try {
    const realsymbol t("t");
    const bool atPoint = r.place == LimitPlace::Point;
    const ex h =
        atPoint ? g.subs(symbolX() == point + numeric(r.side) * t)
                : g.subs(symbolX() == numeric(r.place == LimitPlace::PlusInfinity ? 1 : -1) / t);
    ArctanAtInfinity arctan(t);
    VanishingExponential vanishing(t);
    const ex rewritten = arctan(h);
    ex s;
    try {
      s = rewritten.series(t == 0, kSeriesOrder);
    } catch (const std::exception&) {
    }
    if (!is_a<pseries>(s)) s = vanishing(rewritten).series(t == 0, kSeriesOrder);
    if (!is_a<pseries>(s)) return std::nullopt;
    const pseries& p = ex_to<pseries>(s);
    for (int n = p.ldegree(t); n <= p.degree(t); ++n) {
      const ex c = p.coeff(t, n);
      if (c.is_zero()) continue;
      if (is_order_function(c) || c.has(t) || c.has(symbolX())) return std::nullopt;
      if (n < 0) return std::nullopt;
      return n == 0 ? c : ex(0);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<ExactText> limitText(const Function& fn, const ExactRequest& r) {
  ex point = 0;
  if (r.limit.place == LimitPlace::Point) {
    ExactRequest end;
    end.of = PointOf::Part;
    end.x = r.limit.at;
    std::optional<Refined> refined = refinePoint(fn, end);
    FormSearches searches;  // each limit's point is searched
    if (refined && !refined->exact) pointText(fn, *refined, r.limit.at, searches);
    if (refined && refined->exact)
      point = *refined->exact;
    else if (r.limit.exactPoint)
      point = exactNumber(r.limit.at);
    else
      return std::nullopt;
  }
  ex g = fn.f;
  if (r.part == LimitPart::Slope) g = fn.f / symbolX();
  if (r.part == LimitPart::Intercept) {
    const std::optional<ex> slope = seriesLimit(fn.f / symbolX(), r.limit, point);
    if (!slope || !provedText(*slope, r.slope)) return std::nullopt;
    g = fn.f - *slope * symbolX();
  }
  const std::optional<ex> limit = seriesLimit(g, r.limit, point);
  // A limit the study decided as 0 (its values fall at each step toward
  // the place) is 0 as it stands: there is no decimal to recognise.
  if (!limit && r.part == LimitPart::Value && r.x == 0) return ExactText{"0", "0"};
  if (!limit) return std::nullopt;
  return provedText(*limit, r.x);
}

// The period of the work's input, read with pi and e given their meaning.
std::optional<ex> periodOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::optional<ex> period = readExactText(*text);
  if (!period) return std::nullopt;
  const std::optional<numeric> v = numberOf(*period);
  if (!v || !v->is_positive()) return std::nullopt;
  return period;
}

// The largest number of parts of the period tried as the points' own
// spacing (the zeros of SIN(X)+COS(X) repeat every π, half its period).
constexpr int kMostPeriodParts = 6;

// Whether families with the spacing T/parts hold every point and each
// family every x0 + kT/parts between its first and last member, with the
// points spanning a whole period T: then, f repeating itself every T,
// every such point on the line is one of them.
bool completeFamilies(const std::vector<PointFamily>& families,
                      const std::vector<cln::cl_R>& points, const cln::cl_R& spacing,
                      const cln::cl_R& period) {
  std::size_t members = 0;
  for (const PointFamily& f : families) {
    const cln::cl_R first = points[f.members.front()], last = points[f.members.back()];
    const cln::cl_I steps = cln::round1((last - first) / spacing);
    if (steps != cln::cl_I(static_cast<long>(f.members.size()) - 1)) return false;
    members += f.members.size();
  }
  cln::cl_R low = points.front(), high = points.front();
  for (const cln::cl_R& p : points) low = cln::min(low, p), high = cln::max(high, p);
  return members == points.size() && high - low >= period - spacing;
}

// The families of the points, with the smallest spacing that holds them
// all (a part of the period), else with the period itself.
std::vector<PointFamily> familiesOf(const std::vector<cln::cl_R>& points, const ex& period) {
  const std::optional<numeric> T = numberOf(period);
  if (T && points.size() > 1)
    for (int parts = kMostPeriodParts; parts >= 2; --parts) {
      const ex spacing = period / parts;
      std::vector<PointFamily> families = pointFamilies(points, kTrustedDigits, spacing);
      if (!families.empty() && completeFamilies(families, points, clnOf(*T) / parts, clnOf(*T)))
        return families;
    }
  return pointFamilies(points, kTrustedDigits, period);
}

// The families of the points of each PointOf that were refined.
void emitFamilies(const std::vector<ExactRequest>& asked,
                  const std::vector<std::optional<Refined>>& refined, const ex& period,
                  const std::function<void(const std::string&)>& line) {
  for (PointOf of : {PointOf::Function, PointOf::First, PointOf::Second}) {
    std::vector<cln::cl_R> points;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < asked.size(); ++i)
      if (asked[i].kind == ExactKind::Point && asked[i].of == of && refined[i]) {
        points.push_back(clnOf(refined[i]->value));
        indices.push_back(i);
      }
    for (const PointFamily& family : familiesOf(points, period)) {
      ExactFamily out{of, {family.text, family.reportText}, {}};
      for (std::size_t m : family.members) out.members.push_back(indices[m]);
      line(exactFamilyLine(out));
    }
  }
}

// The work, each answer handed to line as soon as it is known, in the order
// asked; then the families.
void exactWork(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
               const std::optional<std::string>& periodText,
               const std::function<void(const std::string&)>& line) {
  line(std::string(kExactBegun));
  const std::optional<ex> f = ginacExpression(tree);
  if (!f) return;
  Function fn;
  try {
    fn.f = *f;
    fn.first = f->diff(symbolX());
    fn.second = fn.first.diff(symbolX());
    fn.parts = partsOf(*f);
    fn.kinds = kindsOf(*f);
  } catch (const std::exception&) {
    return;
  }
  std::vector<std::optional<Refined>> refined(asked.size());
  // The searches of each PointOf's points, and of the values there.
  constexpr std::size_t kinds = static_cast<std::size_t>(PointOf::Given) + 1;
  FormSearches points[kinds], values[kinds];
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const ExactRequest& r = asked[i];
    std::optional<ExactText> answer;
    try {
      if (r.kind == ExactKind::Point) {
        const std::size_t of = static_cast<std::size_t>(r.of);
        const bool search = points[of].wanted() || values[of].wanted();
        refined[i] = refinePoint(fn, r, search);
        if (refined[i])
          answer = pointText(fn, *refined[i], r.x, points[of]);
        else if (search)
          points[of].found(false);  // a point that cannot be refined has no form either
      } else if (r.kind == ExactKind::Value) {
        if (r.point < i && refined[r.point])
          answer =
              valueText(fn, *refined[r.point], values[static_cast<std::size_t>(asked[r.point].of)]);
      } else {
        answer = limitText(fn, r);
      }
    } catch (const std::exception&) {
      answer.reset();
    }
    line(exactAnswerLine(answer));
  }
  if (const std::optional<ex> period = periodOf(periodText))
    emitFamilies(asked, refined, *period, line);
}

void exactChildWork(std::string_view input, const BoundedEmit& emit) {
  const ExpressionTree tree = symbolicWorkTree(input);
  if (tree.nodes.empty()) return;
  exactWork(tree, exactWorkRequests(input), exactWorkPeriod(input),
            [&](const std::string& text) { emit(text); });
}

// Linked into every executable that runs the study, beside the symbolic
// work.
[[maybe_unused]] const bool kExactWorkRegistered = registerBoundedWork(kExactWork, exactChildWork);

}  // namespace

ExactAnswers exactValues(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                         const std::optional<std::string>& period) {
  ExactAnswers answers;
  answers.values.resize(asked.size());
  std::string output;
  exactWork(tree, asked, period, [&](const std::string& text) { output += text; });
  readExactAnswers(output, answers);
  return answers;
}
