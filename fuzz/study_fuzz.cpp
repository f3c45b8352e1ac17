// Feeds arbitrary function texts of up to 40 characters to the study's
// symbolic side: the translation to GiNaC, the derivatives and their texts.
// Beyond running clean under the sanitizers: every derivative text written
// is read back by the program's grammar without an error, and the
// evaluator reads it to its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "expr/evaluator.h"
#include "expr/expression_tree.h"
#include "expr/number_text.h"
#include "study/symbolic.h"

namespace {

constexpr std::size_t kLongestFunction = 40;

void checkReadable(const std::string& text) {
  if (readExpressionTree(text).syntaxError) __builtin_trap();
  bool syntaxError = false, defined = true, divisionByZero = false;
  evaluate(substituteX(text, "1"), syntaxError, defined, divisionByZero);
  if (syntaxError) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestFunction) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TreeReading reading = readExpressionTree(text);
  if (reading.syntaxError) return 0;
  const auto f = ginacExpression(reading.tree);
  if (!f) return 0;
  const auto first = derivativeOf(*f);
  if (!first) return 0;
  if (const auto t = programText(*first)) checkReadable(*t);
  const auto second = derivativeOf(*first);
  if (!second) return 0;
  if (const auto t = programText(*second)) checkReadable(*t);
  return 0;
}
