/*
 * Runs the exact-value requests as bounded work under a time limit and reads its output into
 * answers.
 */
#include "platform/bounded_work.h"
#include "study/exact_texts.h"

ExactAnswers boundedExactValues(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                                const std::optional<std::string>& period, int timeMs) {
  ExactAnswers answers;
  answers.values.resize(asked.size());
  if (asked.empty()) return answers;
  const BoundedOutcome outcome =
      runBoundedWork(kExactWork, exactWorkInput(tree, asked, period), timeMs);
  // Whatever answers arrived whole are kept.
  const bool begun = readExactAnswers(outcome.output, answers);
  // Unfinished work whose output readExactAnswers reports as not begun leaves timedOut false.
  answers.timedOut = begun && !outcome.finished;
  return answers;
}
