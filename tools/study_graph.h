// The graph of a study: a view chosen to show its features (every zero,
// extremum and inflection inside, with a margin), the curve, numbers at the
// grid marks of both axes, the features marked, the asymptotes dashed and
// the legend on the status row. The same picture for F8 and study --png.
// Drawing fails only where the plot does (plotFunction's error report).
#pragma once

#include <string>

#include "model/state.h"
#include "study/study.h"

// The view of the graph of expr's study s: x over the interval (or the part
// of it where the function has values), y chosen to hold the features.
PlotState studyView(const std::string& expr, const StudyResult& s);

// Draws the graph on the graphics screen, which must be started. False when
// the plot could not read the function: the error report has then been
// shown and graphics are closed.
bool drawStudyGraph(const std::string& expr, const StudyResult& s);
