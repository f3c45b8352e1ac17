// The exact forms of the numbers a study found (study.h), asked of the
// exact work (exact_texts.h) after the numeric study and set beside each
// number; and the exact text of any number already recognised, for the
// steps that report numbers made of them. Nothing here throws: a number not
// recognised in time keeps its decimal alone, and a note says when time ran
// out.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "expr/expression_tree.h"
#include "study/study.h"

// The function's tree (as the study read it; the exact fields of result
// are set anew), when the study began (the
// work's time is what remains of kExactStudyMs since then, within the
// bounds of exact_texts.h) and, where the function is periodic, its
// smallest period as an exact ASCII text ("2*pi"), so that the zeros,
// extrema and inflections are also grouped into families.
inline constexpr int kExactStudyMs = 1100;
void addExactValues(const ExpressionTree& tree, StudyResult& result,
                    std::chrono::steady_clock::time_point started,
                    const std::optional<std::string>& period = std::nullopt);

// The exact text of value when it is (to 1e-12, relative to max(1, |value|))
// a number addExactValues recognised: a zero, an extremum's coordinate, a
// limit, a domain end.
std::optional<ExactText> exactTextOf(const StudyResult& result, double value);
