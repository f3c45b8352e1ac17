#include "study/pari_relations.h"

#include <pari/pari.h>
// PARI's macros that clash with the C++ library's names.
#undef coeff
#undef numer
#undef denom
#undef max
#undef min

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// PARI is used in library mode with these rules, each against a way it
// would otherwise take over the process:
// - no INIT_SIGm: PARI would install its own SIGSEGV, SIGFPE and SIGINT
//   handlers;
// - no INIT_JMPm: its recovery from an error calls exit();
// - INIT_noINTGMPm: otherwise PARI points GMP's allocator at its own, which
//   longjmps when memory runs out, and CLN's GMP calls would go through it;
// - every search runs inside pari_CATCH in a function that holds no object
//   with a destructor (a PARI error longjmps over C++ frames), and the PARI
//   stack is reset to where it was after each one;
// - only real-typed functions (mp*, *rr, lindep_bit): gabs, gtan, gexp or
//   core2 would pull PARI's factoring and series code into the web build.
// The functions here are called from one thread only.

namespace {

// The PARI stack: 64 KB is enough for every search here.
constexpr std::size_t kPariStack = 1u << 20;
constexpr unsigned long kPrimeTable = 1u << 16;
// A relation must leave this many bits of evidence beyond its size.
constexpr double kEvidenceBits = 16;
// A teachable relation has coefficients of at most this many bits.
constexpr double kTeachableBits = 24;
constexpr int kLeastTrustedDigits = 20;
// The working precision's bits beyond the trusted digits.
constexpr long kGuardBits = 96;
// Square-free parts are found by trial division by primes below this.
constexpr unsigned long kTrialDivision = 10000;
constexpr std::size_t kAnswerSize = 512;

[[noreturn]] void uncaughtError(long number) {
  // Only an error raised outside every pari_CATCH gets here.
  std::fprintf(stderr, "PARI error %ld outside a search\n", number);
  std::abort();
}

void startPari() {
  static bool started = false;
  if (started) return;
  started = true;
  pari_init_opts(kPariStack, kPrimeTable, INIT_DFTm | INIT_noIMTm | INIT_noINTGMPm);
  cb_pari_err_recover = uncaughtError;
}

std::string textOf(GEN g) {
  char* s = GENtostr(g);
  std::string text(s);
  pari_free(s);
  return text;
}

double heightBits(GEN v) {
  double h = 0;
  for (long i = 1; i < lg(v); ++i)
    if (signe(gel(v, i))) h = std::max(h, static_cast<double>(expi(gel(v, i))) + 1);
  return h;
}

// The context of one search: the value, its absolute error, and the bits a
// relation may use.
struct Value {
  GEN x;
  double error;
  long precision;
  long relationBits;
};

// An integer relation sum c_i v_i = 0 among reals known to absolute errors
// err_i (0 for a number known exactly), or NULL. A random vector of n reals
// has relations of about bits/(n-1) bits, so the height rule leaves a
// margin of kEvidenceBits; the residual rule checks that the relation holds
// within the errors.
GEN findRelation(GEN v, const std::vector<double>& err, long bits) {
  const long n = lg(v) - 1;
  double largest = 0;
  for (double e : err) largest = std::max(largest, e);
  if (largest > 0) bits = std::min(bits, static_cast<long>(std::floor(-std::log2(largest))) - 2);
  if (bits < 24) return nullptr;
  GEN relation = lindep_bit(v, bits);
  if (lg(relation) == 1) return nullptr;
  const double h = heightBits(relation);
  if (h > kTeachableBits || static_cast<double>(n) * h + kEvidenceBits >= static_cast<double>(bits))
    return nullptr;
  GEN residual = gen_0;
  double bound = 0;
  for (long i = 1; i <= n; ++i) {
    GEN c = gel(relation, i);
    if (!signe(c)) continue;
    residual = gadd(residual, gmul(c, gel(v, i)));
    bound += std::fabs(rtodbl(itor(c, LOWDEFAULTPREC))) * err[static_cast<std::size_t>(i - 1)];
  }
  const double r =
      typ(residual) == t_REAL ? std::fabs(rtodbl(residual)) : (gequal0(residual) ? 0.0 : 1.0);
  if (r > 4 * bound) return nullptr;
  return relation;
}

// A constant of a lindep basis.
struct Constant {
  const char* name;
  GEN (*make)(long precision);
};

GEN one(long) {
  return gen_1;
}
GEN piOf(long p) {
  return mppi(p);
}
GEN eOf(long p) {
  return mpexp(real_1(p));
}
GEN log2Of(long p) {
  return mplog2(p);
}
GEN log3Of(long p) {
  return mplog(stor(3, p));
}
GEN log5Of(long p) {
  return mplog(stor(5, p));
}
GEN sqrt2Of(long p) {
  return sqrtr(stor(2, p));
}
GEN sqrt3Of(long p) {
  return sqrtr(stor(3, p));
}
GEN sqrt6Of(long p) {
  return sqrtr(stor(6, p));
}

// The rational coefficients of y in a relation c0*y + sum c_i b_i = 0 with
// c0 != 0, as y = sum q_i b_i; NULL entries for q_i = 0.
std::vector<GEN> coefficientsOf(GEN relation, std::size_t count) {
  std::vector<GEN> q;
  GEN c0 = gel(relation, 1);
  for (std::size_t i = 0; i < count; ++i) {
    GEN c = gel(relation, static_cast<long>(i) + 2);
    q.push_back(signe(c) ? gdiv(gneg(c), c0) : nullptr);
  }
  return q;
}

// y as a rational combination of the basis, written "q1 + (q2)*name".
std::string combinationText(GEN relation, const std::vector<Constant>& basis) {
  const std::vector<GEN> q = coefficientsOf(relation, basis.size());
  std::string text;
  for (std::size_t i = 0; i < basis.size(); ++i) {
    if (!q[i]) continue;
    if (!text.empty()) text += " + ";
    const std::string number = textOf(q[i]);
    if (basis[i].make == one)
      text += "(" + number + ")";
    else
      text += "(" + number + ")*" + basis[i].name;
  }
  return text.empty() ? "0" : text;
}

// y = a rational combination of the basis, where y is known to +-error.
bool tryBasis(GEN y, double error, const Value& value, const std::vector<Constant>& basis,
              std::string& out) {
  const pari_sp top = avma;
  GEN v = cgetg(static_cast<long>(basis.size()) + 2, t_VEC);
  std::vector<double> err(basis.size() + 1, 0.0);
  gel(v, 1) = y;
  err[0] = error;
  for (std::size_t i = 0; i < basis.size(); ++i)
    gel(v, static_cast<long>(i) + 2) = basis[i].make(value.precision);
  GEN relation = findRelation(v, err, value.relationBits);
  const bool found = relation && signe(gel(relation, 1));
  if (found) out = combinationText(relation, basis);
  set_avma(top);
  return found;
}

// D = m f^2 with m free of the squares of primes below kTrialDivision
// (a larger square may stay in m, which only makes the text longer).
void squareFreePart(GEN D, GEN* m, GEN* f) {
  GEN M = D, F = gen_1;
  for (unsigned long p = 2; p < kTrialDivision; p += (p == 2 ? 1 : 2)) {
    const unsigned long p2 = p * p;
    if (cmpiu(M, p2) < 0) break;
    while (umodiu(M, p2) == 0) M = diviuexact(M, p2), F = muliu(F, p);
  }
  if (Z_issquare(M)) F = mulii(F, sqrti(M)), M = gen_1;
  *m = M;
  *f = F;
}

// The root of a*y^2 + b*y + c = 0 (a != 0, no rational root) nearest y.
std::string quadraticRootText(GEN y, GEN a, GEN b, GEN c) {
  GEN D = subii(sqri(b), shifti(mulii(a, c), 2));
  GEN r = gdiv(gneg(b), shifti(a, 1));
  const bool above = gcmp(y, r) > 0;
  GEN m, f;
  squareFreePart(D, &m, &f);
  GEN k = gdiv(f, shifti(absi(a), 1));
  const std::string root = "(" + textOf(k) + ")*sqrt(" + textOf(m) + ")";
  return "(" + textOf(r) + ")" + (above ? " + " : " - ") + root;
}

// y rational or a + b*sqrt(d), from a relation on [1, y, y^2].
bool tryQuadratic(GEN y, double error, const Value& value, std::string& out) {
  const pari_sp top = avma;
  const double ay = std::fabs(rtodbl(y));
  GEN relation = findRelation(mkvec3(gen_1, y, sqrr(y)),
                              {0.0, error, 2 * ay * error + error * error}, value.relationBits);
  bool found = false;
  if (relation) {
    GEN c = gel(relation, 1), b = gel(relation, 2), a = gel(relation, 3);
    if (!signe(a)) {
      found = signe(b) != 0;
      if (found) out = "(" + textOf(gdiv(gneg(c), b)) + ")";
    } else {
      GEN D = subii(sqri(b), shifti(mulii(a, c), 2));
      if (signe(D) > 0 && !Z_issquare(D)) {
        out = quadraticRootText(y, a, b, c);
        found = true;
      }
      // A square D means a rational root, which the linear relation finds.
    }
  }
  set_avma(top);
  return found;
}

// y = q^(1/3) for a rational q, from a relation on [1, y^3].
bool tryCubeRoot(GEN y, double error, const Value& value, std::string& out) {
  const pari_sp top = avma;
  const double ay = std::fabs(rtodbl(y));
  GEN relation = findRelation(mkvec2(gen_1, mulrr(sqrr(y), y)), {0.0, 3 * ay * ay * error * 1.01},
                              value.relationBits);
  bool found = relation && signe(gel(relation, 2));
  if (found) {
    GEN q = gdiv(gneg(gel(relation, 1)), gel(relation, 2));
    found = typ(q) == t_FRAC || !Z_ispower(absi(q), 3);
    if (found) out = "(" + textOf(q) + ")^(1/3)";
  }
  set_avma(top);
  return found;
}

bool tryAlgebraic(const Value& v, std::string& out) {
  static const std::vector<Constant> kRootSums = {
      {"1", one}, {"sqrt(2)", sqrt2Of}, {"sqrt(3)", sqrt3Of}, {"sqrt(6)", sqrt6Of}};
  return tryQuadratic(v.x, v.error, v, out) || tryBasis(v.x, v.error, v, kRootSums, out) ||
         tryCubeRoot(v.x, v.error, v, out);
}

bool tryPi(const Value& v, std::string& out) {
  static const std::vector<Constant> kPi = {{"1", one}, {"pi", piOf}};
  return tryBasis(v.x, v.error, v, kPi, out);
}

// x = a + b*e, or sign * e^a * 2^i * 3^j (a, i, j rational, a != 0) from a
// relation of log|x| with 1, log 2 and log 3.
bool tryExponential(const Value& v, std::string& out) {
  static const std::vector<Constant> kE = {{"1", one}, {"exp(1)", eOf}};
  if (tryBasis(v.x, v.error, v, kE, out)) return true;
  const pari_sp top = avma;
  const bool negative = signe(v.x) < 0;
  GEN magnitude = negative ? negr(v.x) : v.x;
  GEN y = mplog(magnitude);
  const double error = v.error / rtodbl(magnitude);
  static const std::vector<Constant> kLogs = {{"1", one}, {"log(2)", log2Of}, {"log(3)", log3Of}};
  GEN vector = cgetg(5, t_VEC);
  gel(vector, 1) = y;
  for (std::size_t i = 0; i < kLogs.size(); ++i)
    gel(vector, static_cast<long>(i) + 2) = kLogs[i].make(v.precision);
  GEN relation = findRelation(vector, {error, 0, 0, 0}, v.relationBits);
  bool found = relation && signe(gel(relation, 1)) && signe(gel(relation, 2));
  if (found) {
    const std::vector<GEN> q = coefficientsOf(relation, 3);
    out = std::string(negative ? "-" : "") + "exp(" + textOf(q[0]) + ")";
    if (q[1]) out += "*2^(" + textOf(q[1]) + ")";
    if (q[2]) out += "*3^(" + textOf(q[2]) + ")";
  }
  set_avma(top);
  return found;
}

// x = a + b*log 2 + c*log 3 + d*log 5, or x = log(q) with q = a + b*sqrt(d).
bool tryLogarithm(const Value& v, std::string& out) {
  static const std::vector<Constant> kLogs = {
      {"1", one}, {"log(2)", log2Of}, {"log(3)", log3Of}, {"log(5)", log5Of}};
  if (tryBasis(v.x, v.error, v, kLogs, out)) return true;
  constexpr double kLargestLog = 40;
  if (std::fabs(rtodbl(v.x)) >= kLargestLog) return false;
  const pari_sp top = avma;
  GEN q = mpexp(v.x);
  std::string inner;
  const bool found = tryQuadratic(q, rtodbl(q) * v.error * 1.01, v, inner);
  if (found) out = "log(" + inner + ")";
  set_avma(top);
  return found;
}

// x = atan(q) with q rational or a + b*sqrt(d), from tan x.
bool tryArctangent(const Value& v, std::string& out) {
  constexpr double kLargestAngle = 1.5707;
  if (std::fabs(rtodbl(v.x)) >= kLargestAngle) return false;
  const pari_sp top = avma;
  GEN sine, cosine;
  mpsincos(v.x, &sine, &cosine);
  GEN t = divrr(sine, cosine);
  const double at = std::fabs(rtodbl(t));
  std::string inner;
  const bool found = tryQuadratic(t, (1 + at * at) * v.error * 1.01, v, inner);
  if (found) out = "atan(" + inner + ")";
  set_avma(top);
  return found;
}

// A decimal without sign, with an optional exponent; PARI's strtor stops
// silently at anything else.
bool isDecimal(const char* s) {
  bool digit = false;
  while (std::isdigit(static_cast<unsigned char>(*s))) ++s, digit = true;
  if (*s == '.') {
    ++s;
    while (std::isdigit(static_cast<unsigned char>(*s))) ++s, digit = true;
  }
  if (digit && (*s == 'e' || *s == 'E')) {
    ++s;
    if (*s == '-' || *s == '+') ++s;
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    while (std::isdigit(static_cast<unsigned char>(*s))) ++s;
  }
  return digit && *s == 0;
}

// The search, inside pari_TRY: a PARI error longjmps out of it, leaving its
// few strings undestroyed, which only leaks them.
__attribute__((noinline)) void search(const char* decimal, long digits,
                                      const RelationSearch& wanted, char* answer) {
  const long bits = static_cast<long>(static_cast<double>(digits) * 3.33) + kGuardBits;
  const long precision = nbits2prec(bits);
  const bool negative = *decimal == '-';
  if (*decimal == '-' || *decimal == '+') ++decimal;
  if (!isDecimal(decimal)) return;
  GEN x = strtor(decimal, precision);
  if (negative) x = negr(x);
  if (!signe(x)) {
    std::snprintf(answer, kAnswerSize, "0");
    return;
  }
  const double magnitude = std::fabs(rtodbl(x));
  // The constants are known to the working precision, which bounds the
  // bits a relation may use whatever the value's own error.
  const Value value{x, magnitude * std::pow(10.0, -static_cast<double>(digits)), precision,
                    bits - kGuardBits / 2};
  std::string out;
  const bool found = (wanted.algebraic && tryAlgebraic(value, out)) ||
                     (wanted.pi && tryPi(value, out)) ||
                     (wanted.exponential && tryExponential(value, out)) ||
                     (wanted.logarithm && tryLogarithm(value, out)) ||
                     (wanted.arctangent && tryArctangent(value, out));
  if (found && out.size() < kAnswerSize) std::snprintf(answer, kAnswerSize, "%s", out.c_str());
}

// The only function that calls setjmp (pari_CATCH): it holds no C++ object
// with a destructor.
__attribute__((noinline)) void guardedSearch(const char* decimal, long digits,
                                             const RelationSearch* wanted, char* answer) {
  const pari_sp top = avma;
  answer[0] = 0;
  pari_CATCH(CATCH_ALL) {
    answer[0] = 0;
  }
  pari_TRY {
    search(decimal, digits, *wanted, answer);
  }
  pari_ENDCATCH;
  set_avma(top);
}

}  // namespace

std::string integerRelationForm(std::string_view decimal, int trustedDigits,
                                const RelationSearch& search) {
  if (trustedDigits < kLeastTrustedDigits) return {};
  startPari();
  const std::string text(decimal);
  char answer[kAnswerSize];
  guardedSearch(text.c_str(), trustedDigits, &search, answer);
  return answer;
}
