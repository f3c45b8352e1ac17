// Helpers for the tests of the menus and the graph tools: a graphics screen
// with the cross-hair picture, the base view in plotState, and a check of
// text drawn in the 8x8 font on a shot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/headless_backend.h"
#include "tests/app/scenario.h"

// Starts graphics, saves the cross-hair picture and clears the screen to the
// defaults, as the program does before its first plot.
void startToolScreen();
// plotState holds expr in the view resetView builds from baseSettings.
void setBaseView(const std::string& expr);
// Every pixel of the 8x8 cells of text (UTF-8, drawn at screen pixel (x, y))
// is color where the glyph has a bit and background elsewhere.
::testing::AssertionResult textDrawn(const Shot& shot, int x, int y, std::string_view text,
                                     int color = 15, int background = 0);
// line (with its '\n') count times.
std::string repeated(const std::string& line, int count);
// The script that gets the whole program to its first main menu with the
// function typed (title key, the function, Enter, "n" at the question).
std::string startScript(const std::string& function);
