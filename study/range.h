// The range (immagine) of a studied function and its period, from a
// finished study and what its symbolic work told: the union of the images
// of the pieces of the domain, each from the limits at its open ends, f at
// its closed ends and the extrema inside it. Over the natural domain where
// every critical point lies in the study's interval or a whole period does;
// otherwise over the interval, with a note. Where a limit or the symbolic
// work is missing there is no range, and a note says so. No GiNaC here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "study/exact_texts.h"
#include "study/symbolic_texts.h"

// Which of the study's numbers an end of the range is: an infinite end, an
// extremum's y (StudyResult::extrema[index]), a limit's value
// (StudyResult::limits[index]) or f at a point (at: a closed end of a piece
// of the domain, or an end of the study's interval).
enum class RangeSource { Infinity, Extremum, Limit, Value };

struct RangeEnd {
  double value = 0;  // -infinity or +infinity for an infinite end
  bool closed = false;
  RangeSource source = RangeSource::Infinity;
  std::size_t index = 0;
  double at = 0;
  std::optional<ExactText> exact;  // "-inf"/"-∞", "+inf"/"+∞", or the exact number it is
};

struct RangeInterval {
  RangeEnd from, to;
};

enum class RangeOver { Domain, Interval };

struct StudyRange {
  std::vector<RangeInterval> intervals;  // increasing, disjoint
  RangeOver over = RangeOver::Domain;
};

struct StudyResult;

// Sets the period and the range of s, a study finished within its time
// (stopped: its numeric steps were cut short), and adds their notes.
void addRangeAndPeriod(StudyResult& s, const SymbolicTexts& symbolic, bool stopped);
