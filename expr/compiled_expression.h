// A function text read once, evaluated at many x: the answer of the text
// path (the plotter's number text of x, formatReal(x, 17), put in for every
// X, then evaluate) bit for bit, value and the three flags, without writing
// or reading any text per point. Where that cannot be shown the text path
// itself answers; nothing fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "expr/step_rules.h"

// One step of the compiled program: r[target] := op(r[left], r[right]).
enum class Opcode : std::uint8_t {
  Negate,
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,          // the exponent read at each point
  PowerConstant,  // the exponent a constant: its sign rule read once
  WholePower,     // PowerConstant with a whole exponent from 1 to 121 (the
                  // largest whose power can pass the quick test of the power
                  // limit): a column may do without pow
  Abs,
  Sqrt,
  Sqr,
  Sin,
  Cos,
  Tan,
  Cotan,
  Arctan,
  Ln,
  Esp
};

struct Instruction {
  Opcode op;
  std::uint16_t target;
  std::uint16_t left;
  std::uint16_t right;
  PowerRule rule;  // for PowerConstant and WholePower
};

// registers holds the constants (and the X slot, kXRegister) as they start
// each point; the instructions fill the rest, the last one is the result.
// constantUndefined and constantDivisionByZero are what the parts without X
// report, at every point alike. Without a program (usable false) every point
// goes by the text.
struct CompiledExpression {
  std::string text;
  bool usable = false;
  std::vector<double> registers;
  std::vector<Instruction> program;
  std::uint16_t constants = 1;  // registers[0, constants): X and the constants
  std::uint16_t result = 0;
  bool constantUndefined = false;
  bool constantDivisionByZero = false;
};

inline constexpr std::uint16_t kXRegister = 0;

// Reads text once. The program is used when the function reading of the text
// (readExpressionTree) accepts it, the text holds no lower-case x (which the
// substitution leaves in place) and is shorter than the nesting limit (so
// the parentheses round a negative number text cannot pass it).
CompiledExpression compileExpression(std::string_view text);

// The same as evaluate(substituteX(text, numberText of x), ...): syntaxError
// written, defined only cleared, divisionByZero only set.
double evaluateCompiled(const CompiledExpression& compiled, double x, bool& syntaxError,
                        bool& defined, bool& divisionByZero);

// The answers at many x at once, each the same as evaluateCompiled's with
// the flags of a fresh point (syntaxError false, defined true,
// divisionByZero false); out has the size of xs. Faster per point: each step
// of the program runs over a column of points.
struct PointValue {
  double value = 0;
  bool syntaxError = false;
  bool defined = true;
  bool divisionByZero = false;
};
void evaluateCompiledBlock(const CompiledExpression& compiled, std::span<const double> xs,
                           std::span<PointValue> out);

// The text path itself, which evaluateCompiled must equal.
double evaluateSubstituted(std::string_view text, double x, bool& syntaxError, bool& defined,
                           bool& divisionByZero);

// The value the evaluator reads from the number text of x (with the
// parentheses round a negative one), computed from x. False where that is
// not shown to be the same (x not finite, a number text outside the range
// where the digits convert exactly).
bool substitutedValue(double x, double& value);

// The columns of whole powers the block works with, for other compiled
// forms: |a|^n, negated where a < 0 and negate is set, for count points (at
// most kWholePowerColumn) and a whole n for which isWholePowerExponent
// holds, without pow wherever that is pow's own answer. unsettled[k] is 1
// where point k must go by pow, else 0. False, with nothing written, where
// the build or the processor has no such column.
inline constexpr std::size_t kWholePowerColumn = 64;
bool isWholePowerExponent(double exponent);
// The same for one point: true, with the power in target, where it settles.
bool wholePowerOf(int n, bool negate, double a, double& target);
bool wholePowerColumnOf(int n, bool negate, const double* a, double* target, double* unsettled,
                        std::size_t count);
