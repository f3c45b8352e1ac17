#include "platform/bounded_work.h"
#include "study/symbolic_texts.h"

SymbolicTexts boundedSymbolicTexts(const ExpressionTree& tree,
                                   const std::vector<LimitRequest>& limits) {
  SymbolicTexts texts;
  texts.timedOut = true;
  texts.limits.resize(limits.size());
  texts.limitsTimedOut = !limits.empty();
  const BoundedOutcome outcome =
      runBoundedWork(kSymbolicWork, symbolicWorkInput(tree, limits), kSymbolicTimeMs);
  // Whatever parts arrived whole are kept.
  std::string_view in = outcome.output;
  if (!readSymbolicPartLine(in, texts.first) || !readSymbolicPartLine(in, texts.second))
    return texts;
  const std::size_t symmetryEnd = in.find('\n');
  if (symmetryEnd == std::string_view::npos || symmetryEnd == 0) return texts;
  const int symmetry = in[0] - '0';
  if (symmetry >= 0 && symmetry <= 2) texts.symmetry = static_cast<Symmetry>(symmetry);
  in.remove_prefix(symmetryEnd + 1);
  std::size_t came = 0;
  while (came < limits.size() && readSymbolicLimitLine(in, texts.limits[came])) ++came;
  // The derivatives and the symmetry came: a work stopped while it worked on
  // the limits says so in limitsTimedOut alone.
  texts.timedOut = !outcome.finished && limits.empty();
  texts.limitsTimedOut = came < limits.size();
  return texts;
}
