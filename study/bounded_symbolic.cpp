#include "platform/bounded_work.h"
#include "study/symbolic_texts.h"

SymbolicTexts boundedSymbolicTexts(const ExpressionTree& tree,
                                   const std::vector<LimitRequest>& limits,
                                   const std::optional<WorkInterval>& interval) {
  SymbolicTexts texts;
  texts.timedOut = true;
  texts.limits.resize(limits.size());
  texts.limitsTimedOut = !limits.empty();
  texts.periodTimedOut = true;
  const BoundedOutcome outcome =
      runBoundedWork(kSymbolicWork, symbolicWorkInput(tree, limits, interval), kSymbolicTimeMs);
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
  texts.limitsTimedOut = came < limits.size();
  if (!texts.limitsTimedOut && readSymbolicPeriodLine(in, texts) &&
      readSymbolicCriticalLine(in, texts.criticalWithin))
    texts.periodTimedOut = false;
  // The derivatives and the symmetry came: a work stopped while it worked on
  // the limits or the period says so in limitsTimedOut or periodTimedOut.
  texts.timedOut = !outcome.finished && limits.empty() && texts.periodTimedOut;
  return texts;
}
