// F8: the study of the function on the x range of the view, as a report on
// the text screen in pages (code page 437, the entry screens' box), and the
// study's graph. Nothing here fails: a study that cannot run shows its
// message as the report.
#pragma once

#include <string>
#include <vector>

#include "model/state.h"

// The report's lines as the pages show them: the signs code page 437 lacks
// written with the ones it has, every line cut to width at a blank or a
// comma (the rest indented under the line's text).
std::vector<std::string> reportPageLines(const std::string& utf8Report, std::size_t width);

// Runs the study of state's function on [state.minX, state.maxX] and shows
// its report until a key other than the page keys and F8; F8 shows the
// graph, from which F8 goes back to the report. Ends on the graphics
// screen with state's graph drawn again. startGraphics is the program's
// graphics start (with its failure screen), for each return from the text
// screen.
void showStudy(const PlotState& state, void (*startGraphics)());
