// The exact work of the study, on GiNaC and CLN: each point asked for is
// refined in kWorkDigits digits (from the CAS's exact roots of the
// polynomial factors where it has them, else by Newton's method from the
// double), each value worked out by substituting the exact point into f or
// else in that precision, each limit by GiNaC's series; then recognised
// (study/exact_form.h) and kept only where the CAS proves it or it agrees
// to kCheckedDigits digits. The module registers the work as kExactWork.
// Nothing here throws: a number not recognised has no exact text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "expr/expression_tree.h"
#include "study/exact_texts.h"

// The working precision of the refinement and the digits then trusted.
inline constexpr int kWorkDigits = 90;
inline constexpr int kTrustedDigits = 70;

// The numbers of one kind (the points of f, f' or f'', the values there)
// stop being searched for a form, and keep their decimals, once the first
// kMostMisses of them have all had none: a function whose extrema have no
// form (SIN(X)*LN(X)) has hundreds of them, each a search of every class,
// that would take the work's whole time. The CAS's exact roots are still
// taken.
inline constexpr int kMostMisses = 8;
struct FormSearches {
  int misses = 0, hits = 0;
  bool wanted() const { return hits > 0 || misses < kMostMisses; }
  void found(bool hit) { (hit ? hits : misses) += 1; }
};

// The same work in this process, read back through the work's own lines.
ExactAnswers exactValues(const ExpressionTree& tree, const std::vector<ExactRequest>& asked,
                         const std::optional<std::string>& period = std::nullopt);
