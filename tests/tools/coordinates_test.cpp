// The coordinate readout: the 5-character number texts, the readout on the
// status row as the cross moves, its limits, and the graph left as it was.
#include "tools/coordinates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "plot/plotter.h"
#include "tests/common/graph_fixture.h"
#include "tests/common/scenario.h"

namespace {

std::string keys(const std::string& name, int count) {
  return repeated("key " + name + "\n", count);
}

// The base view of "X" plotted, then the readout.
int readoutOnBaseView() {
  startToolScreen();
  setBaseView("X");
  plotFunction(plotState);
  readCoordinates();
  return 0;
}

// A zoomed view: centre (2, 3), 63 and 47 pixels per unit.
int readoutOnZoomedView() {
  startToolScreen();
  setBaseView("X");
  setPlotView({.minX = -3,
               .maxX = 7,
               .precision = 0.01,
               .scaleX = 63,
               .scaleY = 47,
               .centerX = 2,
               .centerY = 3,
               .stepX = 1,
               .stepY = 1},
              plotState);
  plotFunction(plotState);
  readCoordinates();
  return 0;
}

TEST(CoordinateText, TwoDecimalsOrThreeWhenNegativeCutToFive) {
  const struct {
    double value;
    const char* text;
  } rows[] = {
      {0, "0.00"},
      {0.05, "0.05"},
      {-0.05, "-0.05"},
      {0.016, "0.02"},
      {-0.016, "-0.01"},
      {-0.001, "-0.00"},
      {-9.999, "-9.99"},
      {9.999, "10.00"},
      {12.346, "12.35"},
      {-12.345, "-12.3"},
      {99.999, "100.0"},
      {123.456, "123.4"},
      {-123.4, "-123."},
      {10000, "10000"},
      {12345.6, "12345"},
      {1e6, "10000"},
      // A negative value that rounds to zero keeps its sign; zero has none.
      {-0.0004, "-0.00"},
      {-0.0, "0.00"},
      {0.0004, "0.00"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(coordinateText(row.value), row.text) << row.value;
  }
  EXPECT_EQ(coordinateReadout(0, 0), "X(0.00),Y(0.00)");
  EXPECT_EQ(coordinateReadout(-15.85, 11.85), "X(-15.8),Y(11.85)");
}

TEST(ReadCoordinates, StartsAtTheCentreAndMovesOnePixelAtATime) {
  const ScenarioResult result = runScenario(
      "shot start\nkey Left\nshot left\nkey Right\nkey Up\nshot up\nkey Down\nkey Down\n"
      "shot down\ntype a\nshot letter\nkey Enter\n",
      readoutOnBaseView);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Shot& start = shotNamed(result, "start");
  EXPECT_TRUE(textDrawn(start, 1, 0, "X(0.00),Y(0.00)"));
  EXPECT_TRUE(textDrawn(start, 200, 0, "Premere invio per terminare..."));
  // Each readout is written over the erased one: only its own pixels show.
  EXPECT_TRUE(textDrawn(shotNamed(result, "left"), 1, 0, "X(-0.05),Y(0.00)"));
  EXPECT_TRUE(textDrawn(shotNamed(result, "up"), 1, 0, "X(0.00),Y(0.05)"));
  EXPECT_TRUE(textDrawn(shotNamed(result, "down"), 1, 0, "X(0.00),Y(-0.05)"));
  // Another key leaves the cross and the readout where they were.
  EXPECT_EQ(shotNamed(result, "down").image.pixels, shotNamed(result, "letter").image.pixels);
}

TEST(ReadCoordinates, CapitalsMoveLikeTheArrows) {
  const ScenarioResult result =
      runScenario("type KKHHHh\nshot moved\nkey Enter\n", readoutOnBaseView);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(textDrawn(shotNamed(result, "moved"), 1, 0, "X(-0.10),Y(0.15)"));
}

TEST(ReadCoordinates, TheCrossStopsAtColumns4And633AndRows13And468) {
  // One unit per pixel, so that every column and row has its own readout.
  struct Row {
    std::string moves;
    const char* readout;
  };
  const Row rows[] = {
      {keys("Left", 320), "X(-317.),Y(0.00)"},  {keys("Left", 316), "X(-316.),Y(0.00)"},
      {keys("Right", 320), "X(312.0),Y(0.00)"}, {keys("Right", 311), "X(311.0),Y(0.00)"},
      {keys("Up", 240), "X(0.00),Y(237.0)"},    {keys("Up", 236), "X(0.00),Y(236.0)"},
      {keys("Down", 240), "X(0.00),Y(-218.)"},  {keys("Down", 217), "X(0.00),Y(-217.)"},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(row.moves + "shot edge\nkey Enter\n", [] {
      startToolScreen();
      setBaseView("X");
      setPlotView({.minX = -10,
                   .maxX = 10,
                   .precision = 0.01,
                   .scaleX = 1,
                   .scaleY = 1,
                   .stepX = 10,
                   .stepY = 10},
                  plotState);
      plotFunction(plotState);
      readCoordinates();
      return 0;
    });
    ASSERT_EQ(result.exitCode, 0) << row.readout << ": " << result.message;
    EXPECT_TRUE(textDrawn(shotNamed(result, "edge"), 1, 0, row.readout));
  }
}

TEST(ReadCoordinates, UsesTheViewOfPlotState) {
  const ScenarioResult result =
      runScenario("shot start\nkey Left\nshot left\nkey Right\nkey Up\nshot up\nkey Enter\n",
                  readoutOnZoomedView);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(textDrawn(shotNamed(result, "start"), 1, 0, "X(2.00),Y(3.00)"));
  EXPECT_TRUE(textDrawn(shotNamed(result, "left"), 1, 0, "X(1.98),Y(3.00)"));  // 2 - 1/63
  EXPECT_TRUE(textDrawn(shotNamed(result, "up"), 1, 0, "X(2.00),Y(3.02)"));    // 3 + 1/47
}

TEST(ReadCoordinates, LeavesTheGraphAsItFoundIt) {
  static std::vector<std::uint8_t> before;
  static std::vector<std::uint8_t> after;
  // Over the diagonal and the axes, then Enter away from the start.
  const std::string script = keys("Left", 3) + keys("Up", 3) + keys("Down", 9) + keys("Right", 5) +
                             "key Enter\nshot after\nrclick 0 0\n";
  const ScenarioResult result = runScenario(script, [] {
    startToolScreen();
    setBaseView("X");
    plotFunction(plotState);
    before.assign(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight);
    readCoordinates();
    after.assign(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight);
    keyPressed();
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const std::size_t statusRow = 10 * kScreenWidth;
  EXPECT_EQ(std::vector<std::uint8_t>(before.begin() + statusRow, before.end()),
            std::vector<std::uint8_t>(after.begin() + statusRow, after.end()));
  // The hint stays; the last readout is erased.
  const Shot& shot = shotNamed(result, "after");
  EXPECT_TRUE(textDrawn(shot, 200, 0, "Premere invio per terminare..."));
  EXPECT_TRUE(textDrawn(shot, 1, 0, std::string(17, ' ')));
}

}  // namespace
