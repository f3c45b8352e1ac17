/*
 * Runs a key script against a program on a headless backend and gives tests ways to read the
 * result. runScenario loads the script, resets the globals, runs the program and copies what the
 * backend recorded into a ScenarioResult. shotNamed then picks one shot, which the other helpers
 * read as text, attributes or pixels.
 */
#include "tests/common/scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/main_program.h"
#include "model/state.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/platform.h"

ScenarioResult runScenario(const std::string& script) {
  return runScenario(script, runProgram);
}

ScenarioResult runScenario(const std::string& script, int (*program)()) {
  ScenarioResult result;
  HeadlessBackend backend;
  std::string error;
  if (!backend.loadScript(script, error)) {
    // ADD_FAILURE does not stop the test, so the caller goes on with a result that holds no run.
    ADD_FAILURE() << "bad script: " << error;
    return result;
  }
  // Globals outlive a run; without this, one scenario's state would leak into the next.
  resetGlobals();
  result.exitCode = runOnBackend(backend, program, result.message);
  result.shots = backend.shots();
  result.tones = backend.tones();
  result.graphicsStarts = backend.graphicsStarts();
  return result;
}

// Rows count from 1. Trailing spaces are dropped, and a row outside the text gives an empty
// string.
std::string shotRow(const Shot& shot, int row) {
  std::istringstream lines(shot.text);
  std::string line;
  for (int i = 1; i <= row && std::getline(lines, line); ++i) {
    if (i == row) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      return line;
    }
  }
  return {};
}

int shotAttr(const Shot& shot, int column, int row) {
  // A row is 80 cells of two hex digits plus a newline, 161 characters: column 3 of row 2 starts
  // at 161 + 4 = 165.
  const std::size_t rowStart = static_cast<std::size_t>(row - 1) * (80 * 2 + 1);
  const std::string hex = shot.attr.substr(rowStart + static_cast<std::size_t>(column - 1) * 2, 2);
  return std::stoi(hex, nullptr, 16);
}

int shotPixel(const Shot& shot, int x, int y) {
  return shot.image.pixels.at(static_cast<std::size_t>(y) * shot.image.width + x);
}

const Shot& shotNamed(const ScenarioResult& result, const std::string& name) {
  // Static, so the returned reference stays valid. A found shot lives inside result, which must
  // outlast its use.
  static const Shot empty;
  auto it = result.shots.find(name);
  if (it == result.shots.end()) {
    ADD_FAILURE() << "no shot named " << name;
    return empty;
  }
  return it->second;
}

::testing::AssertionResult textDrawn(const Shot& shot, int x, int y, std::string_view text,
                                     int color, int background) {
  const std::string cp437 = toCp437(text);
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const std::uint8_t* glyph = glyph8x8(static_cast<std::uint8_t>(cp437[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + static_cast<int>(i) * 8 + column;
        const int py = y + row;
        const bool set = (glyph[row] >> (7 - column)) & 1;
        const int want = set ? color : background;
        const int got = shotPixel(shot, px, py);
        if (got != want) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << px << ", " << py
                 << ") of character " << i << " is " << got << ", expected " << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::string startScript(const std::string& function) {
  std::ostringstream script;
  script << "key Enter\n"
         << "type " << function << "\n"
         << "key Enter\n"
         << "type n\n";
  return script.str();
}
