// Helpers for the tests of the menus and the graph tools: a graphics screen
// with the cross-hair picture, the base view in plotState, and a check of
// text drawn in the 8x8 font on a shot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/headless_backend.h"
#include "tests/common/scenario.h"

// Starts graphics, saves the cross-hair picture and clears the screen to the
// defaults, as the program does before its first plot.
void startToolScreen();
// plotState holds expr in the view resetView builds from baseSettings.
void setBaseView(const std::string& expr);
// line (with its '\n') count times.
std::string repeated(const std::string& line, int count);
