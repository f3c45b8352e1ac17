// What every reader of a function text must agree on: the function names of
// the language, the rule that gives a negative base's power its sign, and the
// X that touches a number (a syntax error wherever a function is read).
// The evaluator, the derivative engine, the guard-free reading and the
// reading of typed text (expr/typed_text.h) all use these definitions, so
// that a text means the same to each of them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>

enum class Function { Abs, Sqrt, Sqr, Sin, Cos, Tan, Cotan, Arctan, Ln, Esp };

struct FunctionName {
  std::string_view text;
  Function function;
};

// In the order they are tried: SQRT must come before SQR.
inline constexpr FunctionName kFunctionNames[] = {
    {"ABS", Function::Abs},     {"SQRT", Function::Sqrt},     {"SQR", Function::Sqr},
    {"SIN", Function::Sin},     {"COS", Function::Cos},       {"TAN", Function::Tan},
    {"COTAN", Function::Cotan}, {"ARCTAN", Function::Arctan}, {"LN", Function::Ln},
    {"ESP", Function::Esp}};

// The name of a function in kFunctionNames.
constexpr std::string_view functionName(Function function) {
  for (const FunctionName& name : kFunctionNames)
    if (name.function == function) return name.text;
  return {};
}

// The one named constant, read where an operand stands, as a number is: a
// digit, a point or an X touching it ends the reading there ("2PI", "PIX").
inline constexpr std::string_view kPiName = "PI";
inline constexpr double kPi = std::numbers::pi;

// Other spellings of the names, as Italian schools and calculators write
// them: stored as the program's own name (LOG is the natural logarithm).
struct NameSpelling {
  std::string_view typed;
  std::string_view stored;
};
inline constexpr NameSpelling kNameSpellings[] = {
    {"SEN", "SIN"}, {"TG", "TAN"}, {"LOG", "LN"}, {"EXP", "ESP"}};

// The sign of b^e for a negative base b, read from the exponent as a
// fraction. A whole exponent (any sign, zero included; from 2^53 on every
// one counts as even) gives Negative when odd, Positive when even. Any other
// exponent is taken as the fraction p/q in lowest terms with q <= 1000 that
// lies within 1e-9 of it (relative to max(1, |e|)), the first convergent of
// its continued fraction to do so: an odd q is a real root, Negative when p
// is odd; an even q, or no such fraction, is Undefined. So (-8)^(1/3) is
// -2, (-8)^(2/3) is 4, and (-4)^0.5 and (-8)^0.333 (333/1000) have no value.
// A non-finite exponent is Undefined.
enum class PowerSign { Positive, Negative, Undefined };
PowerSign otherExponentSign(double exponent);  // the rule for any exponent
// A whole exponent below 2^53, which nearly every power has ("X^3"), is
// settled inline: the evaluator meets it at every point.
inline PowerSign negativeBaseSign(double exponent) {
  if (std::fabs(exponent) < 0x1p53) {
    const auto whole = static_cast<std::int64_t>(exponent);
    if (static_cast<double>(whole) == exponent)
      return (whole & 1) != 0 ? PowerSign::Negative : PowerSign::Positive;
  }
  return otherExponentSign(exponent);
}

// The position (from 0) of the first X that touches a digit, a point, another
// X or an E on either side ("2X", "X2", "XX", "X.5", "XE2", "2EX"; x and e in
// either case), or npos when there is none. Put in place of such an X, a
// number text would join its neighbour into one token, so a reader of a
// function text takes this X as a syntax error before it computes anything.
// "SINX", "2*X" and "X*2" have none.
std::size_t firstGluedX(std::string_view functionText);
