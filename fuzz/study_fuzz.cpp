// Feeds arbitrary function texts of up to 40 characters to the study's
// symbolic side: the translation to GiNaC, the derivatives and their texts,
// within the study's time limit; and to the natural domain, whose intervals
// must come in order, each from <= to, apart from one another.
// Beyond running clean under the sanitizers: every derivative text written
// is read back by the program's grammar without an error, and the
// evaluator reads it to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "expr/evaluator.h"
#include "expr/expression_tree.h"
#include "expr/natural_domain.h"
#include "expr/number_text.h"
#include "platform/bounded_work.h"
#include "study/symbolic.h"

namespace {

constexpr std::size_t kLongestFunction = 40;

void checkReadable(const std::string& text) {
  if (readExpressionTree(text).syntaxError) __builtin_trap();
  bool syntaxError = false, defined = true, divisionByZero = false;
  evaluate(substituteX(text, "1"), syntaxError, defined, divisionByZero);
  if (syntaxError) __builtin_trap();
}

void checkDomain(const ExpressionTree& tree) {
  const NaturalDomain d = naturalDomain(domainReading(tree), -10, 10);
  for (std::size_t i = 0; i < d.intervals.size(); ++i) {
    const DomainInterval& n = d.intervals[i];
    if (!(n.from <= n.to)) __builtin_trap();
    if (i > 0 && !(d.intervals[i - 1].to <= n.from)) __builtin_trap();
  }
}

}  // namespace

// libFuzzer calls this before it reads its own flags: the bounded work's
// process is a fresh start of this executable in its hidden form.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (const std::optional<int> code = serveBoundedWork(*argc, *argv)) std::_Exit(*code);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLongestFunction) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TreeReading reading = readExpressionTree(text);
  if (reading.syntaxError) return 0;
  // As the study does it: in a child process with a time limit, so that an
  // exact number GiNaC cannot stop building is cut off, not a crash here.
  const SymbolicTexts texts = boundedSymbolicTexts(reading.tree);
  if (texts.first) checkReadable(*texts.first);
  if (texts.second) checkReadable(*texts.second);
  checkDomain(reading.tree);
  return 0;
}
