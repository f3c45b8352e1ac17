// Helpers for the tests of the integral and the parameter box: the base view,
// a plain graphics screen for one tool, the first steps of the whole program,
// and checks of text cells and screen regions on shots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "platform/headless_backend.h"
#include "tests/common/scenario.h"

// expr in the view that the program's base settings give at start.
PlotState baseViewOf(const std::string& expr);
// Graphics started and at the defaults, as a tool finds it after a plot.
void startPlainScreen();

// The status row as showStatus leaves it for text: white on black from
// (1, 0), black up to x = 630.
::testing::AssertionResult statusRowShows(const Shot& shot, const std::string& text);

// How many pixels of the rectangle (corners included) differ.
int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x1,
                    int y1, int x2, int y2);
// The framebuffer as it is now.
std::vector<std::uint8_t> screenCopy();
