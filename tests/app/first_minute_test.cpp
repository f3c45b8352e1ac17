// The README's first minute, from the scripts that draw its two pictures:
// X^2-4 drawn in the base view, its integral from -2 to 2, then the way out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/scenario.h"
#include "tests/tools/tools_fixture.h"

namespace {

std::string screenScript(const std::string& name) {
  const std::string path = std::string(GRAFELIO_SOURCE_DIR) + "/docs/screens/" + name + ".script";
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << path;
  return text.str();
}

TEST(FirstMinute, TheParabolaInTheBaseView) {
  const ScenarioResult result = runScenario(screenScript("first-graph"));
  ASSERT_EQ(result.exitCode, 3) << result.message;
  const Shot& shot = shotNamed(result, "first-graph");
  EXPECT_TRUE(textDrawn(shot, 1, 472, "Funzione: X^2-4"));
  // 20 pixels a unit from (321, 250). Columns between the grid marks, with
  // the row of the curve there: x = -0.5 and 0.5 give y = -3.75, x = 1.5
  // gives y = -1.75. Inside the frame and apart from the x axis, nothing
  // else in those columns.
  const struct { int column, row; } points[] = {{311, 325}, {331, 325}, {351, 285}};
  for (const auto& point : points) {
    int lit = 0;
    for (int y = 11; y < 470; ++y) {
      if (y == 250 || shotPixel(shot, point.column, y) == 0) continue;
      ++lit;
      EXPECT_NEAR(y, point.row, 3) << "column " << point.column;
    }
    EXPECT_GT(lit, 0) << "column " << point.column;
  }
}

TEST(FirstMinute, TheIntegralFromMinusTwoToTwoThenOut) {
  const std::string script = screenScript("first-integral");
  const ScenarioResult result = runScenario(script);
  ASSERT_EQ(result.exitCode, 3) << result.message;
  // The integral of x^2 - 4 from -2 to 2 is 16/3 - 16 = -32/3 = -10.666...
  EXPECT_TRUE(statusRowShows(shotNamed(result, "first-integral"),
                             "L'integrale tra  -2.0 e   2.0 vale: -10.67  Premere un tasto..."));
  // Any key brings the graph back; F1 Exit ends the program.
  const ScenarioResult out = runScenario(script + "key Enter\nkey F1\n");
  EXPECT_EQ(out.exitCode, 0) << out.message;
}

}  // namespace
