#include "expr/compiled_expression.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "expr/evaluator.h"
#include "expr/expression_tree.h"
#include "expr/grammar.h"
#include "expr/number_text.h"
#include "expr/step_rules.h"

namespace {

// The function opcodes are the functions in the same order.
constexpr Function opcodeFunction(Opcode op) {
  return static_cast<Function>(static_cast<int>(op) - static_cast<int>(Opcode::Abs));
}
static_assert(opcodeFunction(Opcode::Sqrt) == Function::Sqrt &&
              opcodeFunction(Opcode::Sqr) == Function::Sqr &&
              opcodeFunction(Opcode::Cotan) == Function::Cotan &&
              opcodeFunction(Opcode::Esp) == Function::Esp);

// One step of kind kOp; rule is the power rule of a PowerConstant. The
// evaluator's own rules (expr/step_rules.h), so that every step gives the
// same bits and sets the same flag. Values stay finite: a step whose result
// is not is skipped.
template <Opcode kOp>
[[gnu::always_inline]] inline double apply(StepFlags& flags, double a, double b,
                                           const PowerRule& rule) {
  if constexpr (kOp >= Opcode::Abs) {
    return functionStep(flags, opcodeFunction(kOp), a);
  } else {
    switch (kOp) {
      case Opcode::Negate:
        return -a;
      case Opcode::Add:
        return checked(flags, a, a + b);
      case Opcode::Subtract:
        return checked(flags, a, a - b);
      case Opcode::Multiply:
        return checked(flags, a, a * b);
      case Opcode::Divide:
        if (b == 0) {
          flags.divisionByZero = true;
          return a;
        }
        return checked(flags, a, a / b);
      case Opcode::Power:
        return powerStep(flags, a, b, negativeBasePowerRule);
      case Opcode::PowerConstant:
      case Opcode::WholePower:
        return powerStep(flags, a, b, [&](double) { return rule; });
      default:
        return a;
    }
  }
}

// Calls f with the opcode as a compile-time constant.
template <typename F>
[[gnu::always_inline]] inline decltype(auto) withOpcode(Opcode op, F&& f) {
  using enum Opcode;
  switch (op) {
#define GRAFELIO_OPCODE(name) \
  case name:                  \
    return f(std::integral_constant<Opcode, name>{});
    GRAFELIO_OPCODE(Negate)
    GRAFELIO_OPCODE(Add)
    GRAFELIO_OPCODE(Subtract)
    GRAFELIO_OPCODE(Multiply)
    GRAFELIO_OPCODE(Divide)
    GRAFELIO_OPCODE(Power)
    GRAFELIO_OPCODE(PowerConstant)
    GRAFELIO_OPCODE(WholePower)
    GRAFELIO_OPCODE(Abs)
    GRAFELIO_OPCODE(Sqrt)
    GRAFELIO_OPCODE(Sqr)
    GRAFELIO_OPCODE(Sin)
    GRAFELIO_OPCODE(Cos)
    GRAFELIO_OPCODE(Tan)
    GRAFELIO_OPCODE(Cotan)
    GRAFELIO_OPCODE(Arctan)
    GRAFELIO_OPCODE(Ln)
    GRAFELIO_OPCODE(Esp)
#undef GRAFELIO_OPCODE
  }
  return f(std::integral_constant<Opcode, Negate>{});
}

[[gnu::always_inline]] inline double step(StepFlags& flags, const Instruction& instruction,
                                          double a, double b) {
  return withOpcode(instruction.op, [&](auto op) {
    return apply<decltype(op)::value>(flags, a, b, instruction.rule);
  });
}

// The step at point k of a column, with that point's flags.
template <Opcode kOp>
[[gnu::always_inline]] inline void applyPoint(const Instruction& instruction, const double* a,
                                              const double* b, double* target, std::size_t k,
                                              bool* undefined, bool* divisionByZero) {
  // Flags only ever go on: a step that sets none leaves them untouched.
  StepFlags flags;
  target[k] = apply<kOp>(flags, a[k], b[k], instruction.rule);
  undefined[k] |= flags.undefined;
  divisionByZero[k] |= flags.divisionByZero;
}

// The points of a block are evaluated this many at a time, each step over
// all of them before the next.
constexpr std::size_t kColumn = 64;

// The largest whole exponent n for which a base can pass the quick test of
// powerWithinLimit, |n| * (|k| + 1) * ln 2 < 84 for its binade 2^k: only
// bases of [1, 2) (k = 0) at the last one, 121. Larger exponents keep pow.
constexpr int kLargestWholePower = [] {
  int n = 1;
  while (withinQuickPowerLimit(n + 1, 0)) ++n;
  return n;
}();
static_assert(kLargestWholePower == 121);

// An exponent the block may raise to by multiplying.
bool isWholePower(double exponent) {
  return exponent >= 1 && exponent <= kLargestWholePower && exponent == std::floor(exponent);
}

// Whole powers without pow, where that is pow's own answer. The pow of glibc
// (the one since 2.28) and of musl (the same code, which emscripten builds
// for wasm) errs by at most 0.54 ULP, 0.544 without FMA (its parts: exp's
// 0.511 ULP and log's 1.5 * 2^-68 times 1024 ln 2 * 2^53). So where the
// exact m^n lies within 0.45 ULP of a double (not a power of two, whose
// lower neighbour is nearer), every other double lies more than 0.55 ULP
// away, and pow returns that one: m^n rounded to nearest.
//
// m^n comes out of repeated squaring in double-double as hi + lo, hi the
// double nearest hi + lo. Every step keeps the exact product of the high
// parts (by FMA, or without it by Dekker's split of each factor in halves)
// and rounds only the terms below it: a square errs by at most 6.01 * 2^-106
// relative (the cross term and the sum rounded, the lo^2 left out), a
// product with the exact m by 3.01 * 2^-106, and by induction m^j carries
// at most (j - 1) * 6.02 * 2^-106. At n <= 121 that is below 2^-96
// relative, under 2^-42 ULP of hi: so where |lo| < 0.44 ULP, m^n lies
// within 0.45 ULP of hi, and hi is pow's answer. The
// bases are those whose binade passes the quick test of powerWithinLimit,
// which keeps every product within 2^+-122, far from overflow and from
// subnormal remainders. (A build for size links emscripten's other pow,
// which states no bound: it keeps pow.)
#if defined(__x86_64__) && defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
#define GRAFELIO_WHOLE_POWERS 1
#ifndef GRAFELIO_SPLIT_PRODUCT  // defined only to try wasm's way on a desktop
#define GRAFELIO_WHOLE_POWER_TARGET gnu::target("fma"),
#else
#define GRAFELIO_WHOLE_POWER_TARGET
#endif
#elif defined(__EMSCRIPTEN__) && !defined(__OPTIMIZE_SIZE__)
#define GRAFELIO_WHOLE_POWERS 1
#define GRAFELIO_WHOLE_POWER_TARGET
#endif

#ifdef GRAFELIO_WHOLE_POWERS

// For each whole exponent n, the largest |k| of a base's binade 2^k that
// powerWithinLimit accepts without a logarithm, by the same bound.
constexpr auto kLargestQuickBinade = [] {
  std::array<int, kLargestWholePower + 1> largest{};
  for (int n = 1; n <= kLargestWholePower; ++n) {
    int k = 0;
    while (withinQuickPowerLimit(n, k + 1)) ++k;
    largest[static_cast<std::size_t>(n)] = k;
  }
  return largest;
}();

// x * y - p exactly, for p the rounded x * y: by FMA where the build has it
// (x86-64, asked of the processor), else by Dekker's product of halves
// (wasm has no FMA), exact for factors below 2^996. No sum here may be
// contracted with a product into an FMA, which wasm cannot do; elsewhere a
// contraction only leaves out a rounding the bound above counts.
#if defined(__x86_64__) && !defined(GRAFELIO_SPLIT_PRODUCT)
[[gnu::target("fma"), gnu::always_inline]] inline double productRest(double x, double y, double p) {
  return __builtin_fma(x, y, -p);
}
#else
// x = high + low, each half of 26 bits or fewer, so that their products are
// exact.
[[gnu::always_inline]] inline void split(double x, double& high, double& low) {
  const double scaled = 134217729.0 * x;  // 2^27 + 1
  high = scaled - (scaled - x);
  low = x - high;
}

[[gnu::always_inline]] inline double productRest(double x, double y, double p) {
  double xHigh = 0, xLow = 0, yHigh = 0, yLow = 0;
  split(x, xHigh, xLow);
  split(y, yHigh, yLow);
  return ((xHigh * yHigh - p) + xHigh * yLow + xLow * yHigh) + xLow * yLow;
}
#endif

// (hi + lo)^2 as a double-double: hi^2 exactly, the cross term rounded,
// lo^2 left out; then hi + lo again the nearest double and the exact rest
// (|p| > |e|).
[[GRAFELIO_WHOLE_POWER_TARGET gnu::always_inline]] inline void squareInPlace(double& hi,
                                                                             double& lo) {
  const double p = hi * hi;
  const double e = productRest(hi, hi, p) + (hi + hi) * lo;
  hi = p + e;
  lo = e - (hi - p);
}

// (hi + lo) * m as a double-double, the same way.
[[GRAFELIO_WHOLE_POWER_TARGET gnu::always_inline]] inline void timesInPlace(double& hi, double& lo,
                                                                            double m) {
  const double p = hi * m;
  const double e = productRest(hi, m, p) + lo * m;
  hi = p + e;
  lo = e - (hi - p);
}

// The binades 2^-K .. 2^K of the quick test for an exponent, as bounds on
// |a|.
struct QuickBinades {
  double lowest;
  double beyond;
};

[[gnu::always_inline]] inline QuickBinades quickBinades(int n) {
  const int largestBinade = kLargestQuickBinade[static_cast<std::size_t>(n)];
  return {std::bit_cast<double>(std::uint64_t{1023u - largestBinade} << 52),
          std::bit_cast<double>(std::uint64_t{1024u + largestBinade} << 52)};
}

// Whether the double-double power hi + lo of m settles pow's answer as hi.
[[gnu::always_inline]] inline bool settledPower(const QuickBinades& binades, double m, double hi,
                                                double lo) {
  // The power of two at the foot of the power's binade, and its ULP.
  const double foot = std::bit_cast<double>(std::bit_cast<std::uint64_t>(hi) & 0x7ff0000000000000);
  const double ulp = foot * 0x1p-52;
  return (m >= binades.lowest) & (m < binades.beyond) & (hi != foot) & (std::fabs(lo) < 0.44 * ulp);
}

// Fills target with |a|^n, signed by the rule, and unsettled with 0 where
// that is the step's answer, 1 where the step itself must answer (a number,
// so that the loops run on vectors). The bits of n are read from the top,
// each pass over the whole column.
[[GRAFELIO_WHOLE_POWER_TARGET gnu::noinline]] void wholePowerColumn(
    int n, bool negateForNegativeBase, const double* __restrict a, double* __restrict target,
    double* __restrict unsettled, std::size_t count) {
  double hi[kColumn];
  double lo[kColumn];
  for (std::size_t k = 0; k < count; ++k) {
    hi[k] = std::fabs(a[k]);
    lo[k] = 0;
  }
  for (int bit = std::bit_width(static_cast<unsigned>(n)) - 2; bit >= 0; --bit) {
    for (std::size_t k = 0; k < count; ++k) squareInPlace(hi[k], lo[k]);
    if ((n >> bit) & 1)
      for (std::size_t k = 0; k < count; ++k) timesInPlace(hi[k], lo[k], std::fabs(a[k]));
  }
  const QuickBinades binades = quickBinades(n);
  for (std::size_t k = 0; k < count; ++k) {
    const double power = hi[k];
    unsettled[k] = settledPower(binades, std::fabs(a[k]), power, lo[k]) ? 0.0 : 1.0;
    target[k] = negateForNegativeBase && a[k] < 0 ? -power : power;
  }
}

// The same for one point: true, with the power, where it settles.
[[GRAFELIO_WHOLE_POWER_TARGET gnu::noinline]] bool wholePowerPoint(int n,
                                                                   bool negateForNegativeBase,
                                                                   double a, double& target) {
  const double m = std::fabs(a);
  double hi = m;
  double lo = 0;
  for (int bit = std::bit_width(static_cast<unsigned>(n)) - 2; bit >= 0; --bit) {
    squareInPlace(hi, lo);
    if ((n >> bit) & 1) timesInPlace(hi, lo, m);
  }
  target = negateForNegativeBase && a < 0 ? -hi : hi;
  return settledPower(quickBinades(n), m, hi, lo);
}

// Whether the processor has what wholePowerColumn needs.
bool wholePowersAvailable() {
#ifdef __x86_64__
  static const bool available = __builtin_cpu_supports("fma");
  return available;
#else
  return true;
#endif
}

#endif

// The step for a column of points, each with its own flags. A WholePower
// (its exponent in the constant column b) goes by wholePowerColumn where that
// is built and the processor has what it needs, and by the step itself at
// the points that leaves.
template <Opcode kOp>
void applyColumn(const Instruction& instruction, const double* a, const double* b, double* target,
                 std::size_t count, bool* undefined, bool* divisionByZero) {
#ifdef GRAFELIO_WHOLE_POWERS
  if constexpr (kOp == Opcode::WholePower) {
    if (wholePowersAvailable()) {
      double unsettled[kColumn];
      wholePowerColumn(static_cast<int>(b[0]), instruction.rule.negateForNegativeBase, a, target,
                       unsettled, count);
      for (std::size_t k = 0; k < count; ++k)
        if (unsettled[k] != 0)
          applyPoint<kOp>(instruction, a, b, target, k, undefined, divisionByZero);
      return;
    }
  }
#endif
  for (std::size_t k = 0; k < count; ++k)
    applyPoint<kOp>(instruction, a, b, target, k, undefined, divisionByZero);
}

Opcode functionOpcode(Function function) {
  return static_cast<Opcode>(static_cast<int>(Opcode::Abs) + static_cast<int>(function));
}

Opcode nodeOpcode(const ExpressionNode& node) {
  switch (node.kind) {
    case NodeKind::Negate:
      return Opcode::Negate;
    case NodeKind::Add:
      return Opcode::Add;
    case NodeKind::Subtract:
      return Opcode::Subtract;
    case NodeKind::Multiply:
      return Opcode::Multiply;
    case NodeKind::Divide:
      return Opcode::Divide;
    case NodeKind::Power:
      return Opcode::Power;
    case NodeKind::Function:
      return functionOpcode(node.function);
    case NodeKind::Number:
    case NodeKind::X:
    case NodeKind::Pi:
      break;
  }
  return Opcode::Negate;
}

// Programs of up to this many registers run without allocating.
constexpr std::size_t kSmallProgram = 64;
// Register numbers are 16 bits wide.
constexpr std::size_t kLargestProgram = 60000;

// The scientific number text's value where it comes at once: the steps of
// scientificDigits (the same scaled magnitude, the same test for a half),
// the digits rounded by adding and taking away 2^52 (to nearest, which is
// half away from zero wherever the test finds no half), then read as the
// token is, digits times an exact power of ten. False where scientificDigits
// takes another way (a second estimate below, a half, 11 nines rounding up
// to 1E11, a power of ten past 10^22): substitutedValue then asks it.
//
// The shift is the power of ten that takes the magnitude to eleven digits
// before the point. Only one can: where two seem to (1E10 rounded up from
// below, and 99999999999.99999 one power on), the second rounds to 1E11 and
// is refused, and the first gives the digits that scientificDigits makes of
// the second. So any shift gives the same value where it settles.
[[gnu::always_inline]] inline int scientificShift(double magnitude) {
  const int binaryExponent =
      static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
  int shift = 10 - ((binaryExponent * 78913) >> 18);
  // Above the table's lowest power, so that one less still lies in it.
  if (shift > -kLargestExactPowerOfTen && shift <= kLargestExactPowerOfTen &&
      timesPowerOfTen(magnitude, shift) >= 1e11)
    --shift;
  return shift;
}

// The rounded digits of scaled, the magnitude times 10^shift, where they
// settle the value.
[[gnu::always_inline]] inline bool settledDigits(double scaled, double& nearest) {
  nearest = (scaled + 0x1p52) - 0x1p52;
  return (scaled >= 1e10) & (scaled < 1e11) &
         (0.5 - std::fabs(scaled - nearest) > scaled * 0x1p-46) & (nearest != 1e11);
}

[[gnu::always_inline]] inline bool quickScientific(double magnitude, double& read) {
  const int shift = scientificShift(magnitude);
  if (std::abs(shift) > kLargestExactPowerOfTen) return false;
  double nearest = 0;
  if (!settledDigits(timesPowerOfTen(magnitude, shift), nearest)) return false;
  read = timesPowerOfTen(nearest, -shift);
  return true;
}

// quickScientific over a column, with the shift of its first point for all:
// the points of a trace mostly share their decimal exponent. unsettled is 1
// where that does not settle the value, else 0: a number, so that the loop
// runs on vectors.
void scientificColumn(const double* __restrict xs, double* __restrict x,
                      double* __restrict unsettled, std::size_t count) {
  const int shift = count > 0 ? scientificShift(std::fabs(xs[0])) : -1;
  if (shift < 0 || shift > kLargestExactPowerOfTen) {
    std::fill_n(unsettled, count, 1.0);
    return;
  }
  const double power = kExactPowersOfTen[shift];
  for (std::size_t k = 0; k < count; ++k) {
    double nearest = 0;
    unsettled[k] = settledDigits(std::fabs(xs[k]) * power, nearest) ? 0.0 : 1.0;
    const double read = nearest / power;
    x[k] = xs[k] < 0 ? -read : read;
  }
}

[[gnu::always_inline]] inline bool xValue(double x, double& value) {
  if (!std::isfinite(x)) return false;
  const double magnitude = std::fabs(x);
  // Zero, negative zero too, is written " 0.0000000000E+00".
  if (magnitude == 0) {
    value = 0;
    return true;
  }
  double read = 0;
  if (!quickScientific(magnitude, read)) {
    std::uint64_t digits = 0;
    int exponent = 0;
    scientificDigits(magnitude, digits, exponent);
    // The token d.ddddddddddE±ee is the integer digits times 10^(ee - 10):
    // within 10^±22 an exact integer and one operation with an exact power
    // of ten, which is how the number token is read.
    const int scale = exponent - 10;
    if (std::abs(scale) > kLargestExactPowerOfTen) return false;
    read = timesPowerOfTen(static_cast<double>(static_cast<std::int64_t>(digits)), scale);
  }
  // A negative number text goes in as "(-N)": the group is -N.
  value = x < 0 ? -read : read;
  return true;
}

// The X column of a block: each point's value of its number text. True
// when some point goes by the text: it is then true in textPoint (and has
// any finite value in x). Where the quick reading settles every point, as
// it does nearly always, textPoint is left as it was.
bool xColumn(const double* xs, double* x, bool* textPoint, std::size_t count) {
  double unsettled[kColumn];
  scientificColumn(xs, x, unsettled, count);
  std::uint64_t anyUnsettled = 0;  // the bits of 1.0 where a point is not settled
  for (std::size_t k = 0; k < count; ++k)
    anyUnsettled |= std::bit_cast<std::uint64_t>(unsettled[k]);
  if (anyUnsettled == 0) return false;
  bool byText = false;
  for (std::size_t k = 0; k < count; ++k) {
    textPoint[k] = false;
    if (unsettled[k] == 0) continue;
    textPoint[k] = !xValue(xs[k], x[k]);
    if (textPoint[k]) x[k] = 0;  // any finite value: this point goes by the text
    byText |= textPoint[k];
  }
  return byText;
}

// The program over the registers r, which hold X and the constants.
[[gnu::always_inline]] inline double run(const CompiledExpression& compiled, double* r,
                                         bool& syntaxError, bool& defined, bool& divisionByZero) {
  StepFlags flags{compiled.constantUndefined, compiled.constantDivisionByZero};
  for (const Instruction& instruction : compiled.program)
    r[instruction.target] = step(flags, instruction, r[instruction.left], r[instruction.right]);
  const double result = r[compiled.result];
  syntaxError = false;
  if (flags.undefined || !withinLargestDefined(result)) defined = false;
  if (flags.divisionByZero) divisionByZero = true;
  return result;
}

[[gnu::noinline]] double runLarge(const CompiledExpression& compiled, double x, bool& syntaxError,
                                  bool& defined, bool& divisionByZero) {
  std::vector<double> r = compiled.registers;
  r[kXRegister] = x;
  return run(compiled, r.data(), syntaxError, defined, divisionByZero);
}

}  // namespace

bool substitutedValue(double x, double& value) {
  return xValue(x, value);
}

double evaluateSubstituted(std::string_view text, double x, bool& syntaxError, bool& defined,
                           bool& divisionByZero) {
  // Reused from call to call: a trace that goes by the text allocates
  // nothing per point.
  thread_local std::string numberText;
  thread_local std::string substituted;
  formatRealInto(numberText, x, 17);
  substituteXInto(substituted, text, numberText);
  return evaluate(substituted, syntaxError, defined, divisionByZero);
}

CompiledExpression compileExpression(std::string_view text) {
  CompiledExpression compiled;
  compiled.text = std::string(text);
  if (text.size() >= static_cast<std::size_t>(kMaxNestingDepth)) return compiled;
  if (text.find('x') != std::string_view::npos) return compiled;
  const TreeReading reading = readExpressionTree(text);
  if (reading.syntaxError) return compiled;
  const std::vector<ExpressionNode>& nodes = reading.tree.nodes;
  if (nodes.empty() || nodes.size() > kLargestProgram) return compiled;

  // The parts without X are worked out now, with their flags: the evaluator
  // computes them, and reports them, at every point alike.
  const std::size_t n = nodes.size();
  std::vector<bool> constant = nodesWithX(reading.tree);
  constant.flip();
  std::vector<double> value(n);
  StepFlags constantFlags;
  for (std::size_t i = 0; i < n; ++i) {
    const ExpressionNode& node = nodes[i];
    if (!constant[i]) continue;
    const auto operand = [&](int index) { return index == kNoOperand ? 0.0 : value[index]; };
    if (node.kind == NodeKind::Number || node.kind == NodeKind::Pi) {
      value[i] = node.value;
    } else {
      const Instruction instruction{
          .op = nodeOpcode(node), .target = 0, .left = 0, .right = 0, .rule = {}};
      value[i] = step(constantFlags, instruction, operand(node.left), operand(node.right));
    }
  }
  compiled.constantUndefined = constantFlags.undefined;
  compiled.constantDivisionByZero = constantFlags.divisionByZero;

  // Registers: X, then the constants the program reads, then one for each
  // step with X in it.
  std::vector<int> reg(n, -1);
  compiled.registers.push_back(0);  // X
  const auto constantRegister = [&](std::size_t i) {
    if (reg[i] < 0) {
      reg[i] = static_cast<int>(compiled.registers.size());
      compiled.registers.push_back(value[i]);
    }
    return reg[i];
  };
  const std::size_t root = n - 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (constant[i]) continue;
    const ExpressionNode& node = nodes[i];
    if (node.kind == NodeKind::X) continue;
    if (node.left != kNoOperand && constant[node.left]) constantRegister(node.left);
    if (node.right != kNoOperand && constant[node.right]) constantRegister(node.right);
  }
  if (constant[root]) constantRegister(root);
  const std::size_t constants = compiled.registers.size();
  compiled.constants = static_cast<std::uint16_t>(constants);
  std::size_t computed = constants;
  for (std::size_t i = 0; i < n; ++i) {
    if (constant[i]) continue;
    if (nodes[i].kind == NodeKind::X) {
      reg[i] = kXRegister;
      continue;
    }
    reg[i] = static_cast<int>(computed++);
  }
  compiled.registers.resize(computed, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const ExpressionNode& node = nodes[i];
    if (constant[i] || node.kind == NodeKind::X) continue;
    Instruction instruction{
        .op = nodeOpcode(node),
        .target = static_cast<std::uint16_t>(reg[i]),
        .left = static_cast<std::uint16_t>(reg[node.left]),
        .right = static_cast<std::uint16_t>(node.right == kNoOperand ? 0 : reg[node.right]),
        .rule = {}};
    if (instruction.op == Opcode::Power && constant[node.right]) {
      const double exponent = value[node.right];
      instruction.op = isWholePower(exponent) ? Opcode::WholePower : Opcode::PowerConstant;
      instruction.rule = negativeBasePowerRule(exponent);
    }
    compiled.program.push_back(instruction);
  }
  compiled.result = static_cast<std::uint16_t>(reg[root]);
  compiled.usable = true;
  return compiled;
}

double evaluateCompiled(const CompiledExpression& compiled, double x, bool& syntaxError,
                        bool& defined, bool& divisionByZero) {
  double value = 0;
  if (!compiled.usable || !xValue(x, value)) [[unlikely]]
    return evaluateSubstituted(compiled.text, x, syntaxError, defined, divisionByZero);
  if (compiled.registers.size() > kSmallProgram) [[unlikely]]
    return runLarge(compiled, value, syntaxError, defined, divisionByZero);
  double r[kSmallProgram];
  r[kXRegister] = value;
  const double* initial = compiled.registers.data();
  for (std::size_t i = 1; i < compiled.constants; ++i) r[i] = initial[i];
  return run(compiled, r, syntaxError, defined, divisionByZero);
}

// Where the processor has AVX2, the columns' loops run four points wide
// instead of two: the same operations on each point, so the same bits.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
void evaluateCompiledBlock(const CompiledExpression& compiled, std::span<const double> xs,
                           std::span<PointValue> out) {
  const auto byText = [&](std::size_t i) {
    PointValue& point = out[i];
    point = PointValue{};
    point.value = evaluateSubstituted(compiled.text, xs[i], point.syntaxError, point.defined,
                                      point.divisionByZero);
  };
  if (!compiled.usable) {
    for (std::size_t i = 0; i < xs.size(); ++i) byText(i);
    return;
  }
  // One column of kColumn points for each register; the constants' columns
  // are filled once. The columns are kept from call to call: a trace calls
  // this once a block and allocates nothing after the first.
  thread_local std::vector<double> columns;
  if (columns.size() < compiled.registers.size() * kColumn)
    columns.resize(compiled.registers.size() * kColumn);
  const auto column = [&](std::size_t reg) { return columns.data() + reg * kColumn; };
  for (std::size_t reg = 1; reg < compiled.constants; ++reg)
    std::fill_n(column(reg), kColumn, compiled.registers[reg]);
  bool undefined[kColumn];
  bool divisionByZero[kColumn];
  bool textPoint[kColumn];
  for (std::size_t first = 0; first < xs.size(); first += kColumn) {
    const std::size_t count = std::min(kColumn, xs.size() - first);
    double* x = column(kXRegister);
    const bool someByText = xColumn(xs.data() + first, x, textPoint, count);
    std::fill_n(undefined, count, compiled.constantUndefined);
    std::fill_n(divisionByZero, count, compiled.constantDivisionByZero);
    for (const Instruction& instruction : compiled.program) {
      withOpcode(instruction.op, [&](auto op) {
        applyColumn<decltype(op)::value>(instruction, column(instruction.left),
                                         column(instruction.right), column(instruction.target),
                                         count, undefined, divisionByZero);
      });
    }
    const double* result = column(compiled.result);
    PointValue* points = out.data() + first;
    for (std::size_t k = 0; k < count; ++k) {
      points[k].value = result[k];
      points[k].syntaxError = false;
      points[k].defined = !undefined[k] && withinLargestDefined(result[k]);
      points[k].divisionByZero = divisionByZero[k];
    }
    if (someByText)
      for (std::size_t k = 0; k < count; ++k)
        if (textPoint[k]) byText(first + k);
  }
}

bool isWholePowerExponent(double exponent) {
  return isWholePower(exponent);
}

bool wholePowerOf(int n, bool negate, double a, double& target) {
#ifdef GRAFELIO_WHOLE_POWERS
  return wholePowersAvailable() && wholePowerPoint(n, negate, a, target);
#else
  (void)n, (void)negate, (void)a, (void)target;
  return false;
#endif
}

bool wholePowerColumnOf(int n, bool negate, const double* a, double* target, double* unsettled,
                        std::size_t count) {
  static_assert(kWholePowerColumn == kColumn);
#ifdef GRAFELIO_WHOLE_POWERS
  if (!wholePowersAvailable()) return false;
  wholePowerColumn(n, negate, a, target, unsettled, count);
  return true;
#else
  (void)n, (void)negate, (void)a, (void)target, (void)unsettled, (void)count;
  return false;
#endif
}
