// Runs a program headless from a script and gives the tests what a user
// would have seen: the shots, the tones and the way the program ended.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless_backend.h"

struct ScenarioResult {
  int exitCode = -1;
  std::string message;  // of the ProgramExit that ended the run, if any
  std::map<std::string, Shot> shots;
  std::vector<ToneEvent> tones;
  int graphicsStarts = 0;
};

// The whole program (runProgram) on the script; globals are reset first.
ScenarioResult runScenario(const std::string& script);
// Any other entry point, for testing one screen or tool on its own.
ScenarioResult runScenario(const std::string& script, int (*program)());

// Row 1..25 of a shot's text screen, as UTF-8 without trailing blanks.
std::string shotRow(const Shot& shot, int row);
// Attribute of a text cell (column, row 1-based).
int shotAttr(const Shot& shot, int column, int row);
// Palette index of a pixel of the shot's image.
int shotPixel(const Shot& shot, int x, int y);
// The shot named name; fails the test when it is missing.
const Shot& shotNamed(const ScenarioResult& result, const std::string& name);

// Every pixel of the 8x8 cells of text (UTF-8, drawn with its top-left corner
// at screen pixel (x, y)) is color where the glyph has a bit and background
// elsewhere.
::testing::AssertionResult textDrawn(const Shot& shot, int x, int y, std::string_view text,
                                     int color = 15, int background = 0);
// The script that gets the whole program to its first main menu with the
// function typed: the title's key, the function, Enter, "n" at the question.
std::string startScript(const std::string& function);
