#include "platform/bounded_work.h"
#include "study/symbolic_texts.h"

namespace {

bool readText(std::string_view& in, std::optional<std::string>& text) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos || end == 0) return false;
  if (in[0] == '1') text = std::string(in.substr(1, end - 1));
  in.remove_prefix(end + 1);
  return true;
}

}  // namespace

SymbolicTexts boundedSymbolicTexts(const ExpressionTree& tree) {
  SymbolicTexts texts;
  texts.timedOut = true;
  const BoundedOutcome outcome =
      runBoundedWork(kSymbolicWork, symbolicWorkInput(tree), kSymbolicTimeMs);
  // Whatever parts arrived whole are kept.
  std::string_view in = outcome.output;
  if (!readText(in, texts.first) || !readText(in, texts.second)) return texts;
  const int symmetry = in.empty() ? 0 : in[0] - '0';
  if (symmetry >= 0 && symmetry <= 2) texts.symmetry = static_cast<Symmetry>(symmetry);
  texts.timedOut = !outcome.finished || in.empty();
  return texts;
}
