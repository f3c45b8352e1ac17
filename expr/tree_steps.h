// The steps of the guard-free reading's value, shared by the tree walk
// (evaluateTree) and the compiled tree, which must agree bit for bit: each
// takes a node's kind and its operands' values and returns the value with
// its status. Nothing here fails.
#pragma once

#include <cmath>
#include <limits>

#include "expr/expression_tree.h"
#include "expr/grammar.h"

struct TreeStep {
  double value;
  ValueStatus status;
};

constexpr TreeStep definedStep(double value) {
  return {value, ValueStatus::Defined};
}
inline TreeStep finiteStep(double value) {
  return {value, std::isfinite(value) ? ValueStatus::Defined : ValueStatus::Overflow};
}
inline constexpr TreeStep kUndefinedStep{0, ValueStatus::Undefined};
inline constexpr TreeStep kSingularStep{0, ValueStatus::Singular};

[[gnu::always_inline]] inline TreeStep treeFunctionStep(Function function, double a) {
  switch (function) {
    case Function::Abs:
      return definedStep(std::fabs(a));
    case Function::Sqrt:
      return a < 0 ? kUndefinedStep : definedStep(std::sqrt(a));
    case Function::Sqr:
      return finiteStep(a * a);
    case Function::Sin:
      return definedStep(std::sin(a));
    case Function::Cos:
      return definedStep(std::cos(a));
    case Function::Tan: {
      const double cosine = std::cos(a);
      return cosine == 0 ? kSingularStep : finiteStep(std::sin(a) / cosine);
    }
    case Function::Cotan: {
      const double sine = std::sin(a);
      return sine == 0 ? kSingularStep : finiteStep(std::cos(a) / sine);
    }
    case Function::Arctan:
      return definedStep(std::atan(a));
    case Function::Ln:
      return a <= 0 ? kUndefinedStep : definedStep(std::log(a));
    case Function::Esp:
      return finiteStep(std::exp(a));
  }
  return definedStep(a);
}

// The evaluator's power rule without its limit: 0^e is 0 for e >= 0 and a
// division by zero for e < 0; a negative base takes its sign, or has no
// value, by negativeBaseSign.
[[gnu::always_inline]] inline TreeStep treePowerStep(double base, double exponent) {
  if (base == 0) return exponent < 0 ? kSingularStep : definedStep(0);
  const double magnitude = std::pow(std::fabs(base), exponent);
  if (base > 0) return finiteStep(magnitude);
  switch (negativeBaseSign(exponent)) {
    case PowerSign::Positive:
      return finiteStep(magnitude);
    case PowerSign::Negative:
      return finiteStep(-magnitude);
    case PowerSign::Undefined:
      break;
  }
  return kUndefinedStep;
}

// The step of an operator or a function node (not Number, X or Pi) on its
// operands a (left, or the argument) and b (right).
[[gnu::always_inline]] inline TreeStep treeStep(NodeKind kind, Function function, double a,
                                                double b) {
  switch (kind) {
    case NodeKind::Negate:
      return definedStep(-a);
    case NodeKind::Add:
      return finiteStep(a + b);
    case NodeKind::Subtract:
      return finiteStep(a - b);
    case NodeKind::Multiply:
      return finiteStep(a * b);
    case NodeKind::Divide:
      return b == 0 ? kSingularStep : finiteStep(a / b);
    case NodeKind::Power:
      return treePowerStep(a, b);
    case NodeKind::Function:
      return treeFunctionStep(function, a);
    case NodeKind::Number:
    case NodeKind::X:
    case NodeKind::Pi:
      break;
  }
  return definedStep(0);
}

// A step's result of 0 whose operands say it is not exactly 0, as the
// smallest double of its sign; any other result as it is.
[[gnu::always_inline]] inline double keptSign(NodeKind kind, Function function, double a, double b,
                                              double result) {
  if (result != 0) return result;
  double sign = 1;
  switch (kind) {
    case NodeKind::Multiply:
    case NodeKind::Divide: {
      if (a == 0 || (kind == NodeKind::Multiply && b == 0)) return result;
      sign = (a > 0) == (b > 0) ? 1 : -1;
      break;
    }
    case NodeKind::Power: {
      if (a == 0) return result;
      if (a < 0 && negativeBaseSign(b) == PowerSign::Negative) sign = -1;
      break;
    }
    case NodeKind::Function:
      if (function == Function::Esp) break;
      if (function == Function::Sqr && a != 0) break;
      return result;
    default:
      return result;
  }
  return std::copysign(std::numeric_limits<double>::denorm_min(), sign);
}
