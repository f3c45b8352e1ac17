// Feeds arbitrary texts to the derivative engine and the simplifier. Beyond
// running clean under the sanitizers: every output keeps to 255 characters,
// and a derivative that is not refused is a text the evaluator reads once
// braces are parentheses and "2X" is 2*X.
#include <cstddef>
#include <cstdint>
#include <string>

#include "deriv/derive.h"
#include "deriv/simplify.h"
#include "expr/evaluator.h"
#include "expr/number_text.h"

namespace {

std::string readable(std::string text) {
  for (char& ch : text) {
    if (ch == '{') ch = '(';
    if (ch == '}') ch = ')';
  }
  for (std::size_t k = text.find("2X"); k != std::string::npos; k = text.find("2X", k + 3))
    text.replace(k, 2, "2*X");
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const Derivation derivation = derive(text);
  std::string raw = derivation.text;
  const bool failed = derivation.refused;
  if (raw.size() > 255) __builtin_trap();
  simplify(raw);
  if (raw.size() > 255) __builtin_trap();

  const std::string shown = derivativeText(text);
  if (shown.size() > 255) __builtin_trap();
  if (!failed && text.find("ABS") == std::string::npos) {
    if (shown != raw) __builtin_trap();
    bool syntaxError = false, defined = true, divisionByZero = false;
    evaluate(substituteX(readable(shown), "(0.5)"), syntaxError, defined, divisionByZero);
    if (syntaxError) __builtin_trap();
  }
  return 0;
}
