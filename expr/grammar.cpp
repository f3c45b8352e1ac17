#include "expr/grammar.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kFractionTolerance = 1e-9;
constexpr std::int64_t kLargestDenominator = 1000;

// What an X may not touch: a digit, a point, an X or an E (no function name
// ends in E, so an E before an X can only be a number's).
bool gluesToX(char ch) {
  return (ch >= '0' && ch <= '9') || ch == '.' || ch == 'X' || ch == 'x' || ch == 'E' || ch == 'e';
}

bool isOddWhole(double whole) {
  return std::fabs(whole) < 0x1p53 && (static_cast<std::int64_t>(whole) & 1) != 0;
}

}  // namespace

PowerSign otherExponentSign(double exponent) {
  if (!std::isfinite(exponent)) return PowerSign::Undefined;
  if (exponent == std::floor(exponent))
    return isOddWhole(exponent) ? PowerSign::Negative : PowerSign::Positive;
  const double tolerance = kFractionTolerance * std::fmax(1.0, std::fabs(exponent));
  // Convergents h/k of the continued fraction of |e|: h(n) = a(n) h(n-1) +
  // h(n-2), the same for k. The exponent is not whole here and below 2^53,
  // so the first term fits an integer.
  const double magnitude = std::fabs(exponent);
  std::int64_t hPrevious = 1, h = static_cast<std::int64_t>(std::floor(magnitude));
  std::int64_t kPrevious = 0, k = 1;
  double rest = magnitude - std::floor(magnitude);
  for (;;) {
    if (std::fabs(magnitude - static_cast<double>(h) / static_cast<double>(k)) <= tolerance) {
      if (k % 2 == 0) return PowerSign::Undefined;
      return h % 2 != 0 ? PowerSign::Negative : PowerSign::Positive;
    }
    if (rest == 0) break;
    const double inverse = 1 / rest;
    const double term = std::floor(inverse);
    if (term > static_cast<double>(kLargestDenominator)) break;
    const auto a = static_cast<std::int64_t>(term);
    // The denominator is checked first: with it at most 1000, the numerator
    // stays below 1000 * 2^52 and fits.
    const std::int64_t kNext = a * k + kPrevious;
    if (kNext > kLargestDenominator) break;
    const std::int64_t hNext = a * h + hPrevious;
    hPrevious = h, h = hNext;
    kPrevious = k, k = kNext;
    rest = inverse - term;
  }
  return PowerSign::Undefined;
}

std::size_t firstGluedX(std::string_view functionText) {
  for (std::size_t i = 0; i < functionText.size(); ++i) {
    if (functionText[i] != 'X' && functionText[i] != 'x') continue;
    if ((i > 0 && gluesToX(functionText[i - 1])) ||
        (i + 1 < functionText.size() && gluesToX(functionText[i + 1])))
      return i;
  }
  return std::string_view::npos;
}
