// The rules of one step of a function text's value, shared by the evaluator
// and the compiled form, which must agree bit for bit: each takes its
// operands and the point's flags and returns the value. A step with no value
// sets flags.undefined and returns the operand it keeps; nothing here fails.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "expr/grammar.h"

// What the steps found at one point. Flags only ever go on.
struct StepFlags {
  bool undefined = false;
  bool divisionByZero = false;
};

// What the power rule makes of a negative base under one exponent.
struct PowerRule {
  bool negateForNegativeBase = false;     // the result changes sign
  bool undefinedForNegativeBase = false;  // defined is cleared
};

inline constexpr double kLargestDefined = 480;  // |value| above which it is undefined
inline constexpr double kPowerLimit = 85;       // |e * ln|b|| from which b^e is undefined
inline constexpr double kEspLimit = 10;         // |a| from which ESP(a) is undefined

// Whether a finished value counts as defined by its size.
[[gnu::always_inline]] inline bool withinLargestDefined(double value) {
  return std::fabs(value) <= kLargestDefined;
}

// A step whose result is not a finite number is skipped.
[[gnu::always_inline]] inline double checked(StepFlags& flags, double kept, double result) {
  if (std::isfinite(result)) return result;
  flags.undefined = true;
  return kept;
}

[[gnu::always_inline]] inline double sqrtStep(StepFlags& flags, double a) {
  if (a < 0) {
    flags.undefined = true;
    return a;
  }
  return std::sqrt(a);
}

[[gnu::always_inline]] inline double sqrStep(StepFlags& flags, double a) {
  return checked(flags, a, a * a);
}

[[gnu::always_inline]] inline double tanStep(StepFlags& flags, double a) {
  return checked(flags, a, std::sin(a) / std::cos(a));
}

[[gnu::always_inline]] inline double cotanStep(StepFlags& flags, double a) {
  return checked(flags, a, std::cos(a) / std::sin(a));
}

[[gnu::always_inline]] inline double lnStep(StepFlags& flags, double a) {
  if (a <= 0) {
    flags.undefined = true;
    return a;
  }
  return std::log(a);
}

[[gnu::always_inline]] inline double espStep(StepFlags& flags, double a) {
  if (std::fabs(a) >= kEspLimit) {
    flags.undefined = true;
    return a;
  }
  return std::exp(a);
}

// The function rules by name.
[[gnu::always_inline]] inline double functionStep(StepFlags& flags, Function function, double a) {
  switch (function) {
    case Function::Abs:
      return std::fabs(a);
    case Function::Sqrt:
      return sqrtStep(flags, a);
    case Function::Sqr:
      return sqrStep(flags, a);
    case Function::Sin:
      return std::sin(a);
    case Function::Cos:
      return std::cos(a);
    case Function::Tan:
      return tanStep(flags, a);
    case Function::Cotan:
      return cotanStep(flags, a);
    case Function::Arctan:
      return std::atan(a);
    case Function::Ln:
      return lnStep(flags, a);
    case Function::Esp:
      return espStep(flags, a);
  }
  return a;
}

// The power rule for a negative base, by negativeBaseSign.
inline PowerRule negativeBasePowerRule(double exponent) {
  const PowerSign sign = negativeBaseSign(exponent);
  return {.negateForNegativeBase = sign == PowerSign::Negative,
          .undefinedForNegativeBase = sign == PowerSign::Undefined};
}

// The quick test of powerWithinLimit: a normal |base| in the binade
// [2^k, 2^(k+1)) has |ln|base|| below (|k| + 1) ln 2, so |exponent| times
// that, far from the limit, settles it without the logarithm.
constexpr bool withinQuickPowerLimit(double magnitudeOfExponent, int k) {
  return magnitudeOfExponent * ((k < 0 ? -k : k) + 1) * 0.6931471805599453 < kPowerLimit - 1;
}

// Whether |exponent * ln|base|| < 85 for a nonzero finite base. A subnormal
// base (exponent bits 0) lies below 2^-1022, down to 2^-1074, where the bits
// do not give k: it takes the logarithm, as does a base the quick test
// leaves open.
[[gnu::always_inline]] inline bool powerWithinLimit(double base, double exponent) {
  const auto exponentBits = static_cast<int>((std::bit_cast<std::uint64_t>(base) >> 52) & 0x7ff);
  if (exponentBits != 0 && withinQuickPowerLimit(std::fabs(exponent), exponentBits - 1023))
    return true;
  return std::fabs(exponent * std::log(std::fabs(base))) < kPowerLimit;
}

// base^exponent. 0^e is 0, and undefined for e < 0 (it is 1/0). A negative
// base takes its sign, or has no value, by ruleFor(exponent), a PowerRule,
// which is asked only then.
template <typename RuleFor>
[[gnu::always_inline]] inline double powerStep(StepFlags& flags, double base, double exponent,
                                               RuleFor&& ruleFor) {
  if (base == 0) {
    if (exponent < 0) flags.undefined = true;
    return 0;
  }
  if (!powerWithinLimit(base, exponent)) {
    flags.undefined = true;
    return base;
  }
  // The same value as exp(p), without the rounding error of p: 2^3 is 8.
  double result = std::pow(std::fabs(base), exponent);
  if (base < 0) {
    const PowerRule rule = ruleFor(exponent);
    if (rule.negateForNegativeBase) result = -result;
    if (rule.undefinedForNegativeBase) flags.undefined = true;
  }
  return result;
}
