// Any bytes as a typed number: an accepted text gives a value of the real
// type's range, which the evaluator reads alike when the text is a bare
// number token, and whose number texts are accepted again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "expr/evaluator.h"
#include "expr/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = 1;
  if (!textToReal(text, value)) {
    if (value != 0) std::abort();
    return 0;
  }
  const double magnitude = std::fabs(value);
  if (!std::isfinite(value) || (magnitude != 0 && (magnitude < kRealMin || magnitude > kRealMax)))
    std::abort();

  if (text.front() != ' ' && text.front() != '+' && text.front() != '-') {
    bool syntaxError = false;
    bool defined = true;
    bool divisionByZero = false;
    const double read = evaluate(text, syntaxError, defined, divisionByZero);
    if (syntaxError || read != value) std::abort();
  }

  // The scientific text keeps eleven significant digits.
  double back = 0;
  if (!textToReal(formatReal(value, 17), back)) std::abort();
  if (std::fabs(back - value) > 5.0001e-11 * magnitude) std::abort();
  // The fixed text is off by at most half its last decimal.
  const int decimals = static_cast<int>(size % 12);
  if (!textToReal(formatReal(value, 0, decimals), back)) std::abort();
  if (std::fabs(back - value) > 0.5000001 * std::pow(10.0, -decimals) + 1e-15 * magnitude)
    std::abort();
  return 0;
}
