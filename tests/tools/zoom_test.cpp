// The zoom: the view a rectangle gives, the cursor's steps and limits, the
// rubber band that puts back the graph it covers, the yes/no bar and the
// number entries on the status row, and the zoom inside the whole program.
#include "tools/zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "plot/plotter.h"
#include "tests/common/graph_fixture.h"
#include "tests/common/scenario.h"

namespace {

std::vector<std::uint8_t> screenBefore;
double enteredX = 0, enteredY = 0, enteredPrecision = 0;

std::string keys(const std::string& name, int count) {
  return repeated("key " + name + "\n", count);
}

// The base view of "X" plotted on a fresh screen, then the zoom; answers
// whether the zoomed view plotted.
constexpr int kZoomPlotted = 0, kZoomRefused = 1;
int zoomOnGraph() {
  startToolScreen();
  setBaseView("X");
  plotFunction(plotState);
  screenBefore.assign(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight);
  return zoomView() == PlotOutcome::Plotted ? kZoomPlotted : kZoomRefused;
}

struct Corners {
  int x1, y1, x2, y2;
};

// The corners the stored view was made from, read back with the base
// mapping (centre pixel (321, 250), base scale).
Corners cornersOf(const PlotState& view, double scale) {
  const double x1 = view.minX * scale + 321;
  const double x2 = view.maxX * scale + 321;
  const double height = 470 * scale / view.scaleY;
  const double middle = 250 - view.centerY * scale;
  return {static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(middle - height / 2)),
          static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(middle + height / 2))};
}

// From the centre (321, 250) to (221, 150), then to (421, 350).
const std::string kTextbookCorners = keys("Left", 25) + keys("Up", 25) + "key Enter\n" +
                                     keys("Right", 50) + keys("Down", 50) + "key Enter\n";

// A view on the screen, as the plot maps it.
PlotState shownView(double centerX, double centerY, double scaleX, double scaleY) {
  PlotState view;
  view.centerX = centerX;
  view.centerY = centerY;
  view.scaleX = scaleX;
  view.scaleY = scaleY;
  return view;
}

TEST(ZoomRectangleView, ReadWithTheMappingOfTheViewOnTheScreen) {
  struct Row {
    Corners corners;
    PlotState shown;
    ZoomRectangleView view;
  };
  const Row rows[] = {
      // The base view: centre (0, 0), 20 pixels per unit.
      {{221, 150, 421, 350}, shownView(0, 0, 20, 20), {-5, 5, 0, 0, 63, 47}},
      // The smallest rectangle, 4 by 4 pixels.
      {{321, 250, 325, 254}, shownView(0, 0, 20, 20), {0, 0.2, 0.1, -0.1, 3150, 2350}},
      // Odd sums: the half pixel counts (225 by 235 pixels).
      {{221, 150, 446, 385}, shownView(0, 0, 20, 20), {-5, 6.25, 0.625, -0.875, 56, 40}},
      {{301, 230, 341, 270}, shownView(0, 0, 40, 40), {-0.5, 0.5, 0, 0, 630, 470}},
      // Zoomed views: pixel 321 shows centerX, 60 pixels are 1.2 units at
      // 50 pixels per unit, 40 pixels are 0.8.
      {{241, 230, 301, 270}, shownView(4.3, -0.7, 50, 50), {2.7, 3.9, 3.3, -0.7, 525, 587.5}},
      // Each axis with its own scale: 80 pixels are 2 units at 40, 100
      // pixels are 10 units at 10.
      {{281, 210, 361, 310}, shownView(-2, 3, 40, 10), {-3, -1, -2, 2, 315, 47}},
  };
  for (const Row& row : rows) {
    const ZoomRectangleView got = zoomRectangleView(row.corners.x1, row.corners.y1, row.corners.x2,
                                                    row.corners.y2, row.shown);
    SCOPED_TRACE(::testing::Message()
                 << "(" << row.corners.x1 << ", " << row.corners.y1 << ")-(" << row.corners.x2
                 << ", " << row.corners.y2 << ") on the view centred on (" << row.shown.centerX
                 << ", " << row.shown.centerY << ")");
    EXPECT_NEAR(got.minX, row.view.minX, 1e-12);
    EXPECT_NEAR(got.maxX, row.view.maxX, 1e-12);
    EXPECT_NEAR(got.centerX, row.view.centerX, 1e-12);
    EXPECT_NEAR(got.centerY, row.view.centerY, 1e-12);
    EXPECT_DOUBLE_EQ(got.scaleX, row.view.scaleX);
    EXPECT_DOUBLE_EQ(got.scaleY, row.view.scaleY);
  }
}

// A text that cannot be read in the zoomed view: the zoom answers so after
// the error report, and leaves asking for a new function to its caller.
TEST(ZoomView, AnswersRefusedWhenTheZoomedViewCannotBeRead) {
  const ScenarioResult result =
      runScenario(kTextbookCorners + "key F3\nshot report\nkey Enter\n", [] {
        startToolScreen();
        setBaseView("X");
        plotFunction(plotState);
        plotState.expr = "SIN(X)+B";
        return zoomView() == PlotOutcome::Plotted ? kZoomPlotted : kZoomRefused;
      });
  ASSERT_EQ(result.exitCode, kZoomRefused) << result.message;
  EXPECT_EQ(shotRow(shotNamed(result, "report"), 1),
            "Errore nel determinare l'espressione nella posizione 8:");
  EXPECT_DOUBLE_EQ(plotState.scaleX, 63);
}

TEST(ZoomView, TextbookCornersWithTheBaseStepsOnNo) {
  const ScenarioResult result = runScenario(kTextbookCorners + "key F3\n", zoomOnGraph);
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  EXPECT_DOUBLE_EQ(plotState.minX, -5);
  EXPECT_DOUBLE_EQ(plotState.maxX, 5);
  EXPECT_DOUBLE_EQ(plotState.centerX, 0);
  EXPECT_DOUBLE_EQ(plotState.centerY, 0);
  EXPECT_DOUBLE_EQ(plotState.scaleX, 63);
  EXPECT_DOUBLE_EQ(plotState.scaleY, 47);
  EXPECT_DOUBLE_EQ(plotState.stepX, 1);
  EXPECT_DOUBLE_EQ(plotState.stepY, 1);
  EXPECT_DOUBLE_EQ(plotState.precision, 0.01);
  EXPECT_EQ(plotState.expr, "X");
}

TEST(ZoomView, NoTakesStepsAndPrecisionFromTheBaseSettings) {
  const ScenarioResult result = runScenario(kTextbookCorners + "key F3\n", [] {
    baseSettings.stepX = 0.5;
    baseSettings.stepY = 2;
    baseSettings.precision = 0.05;
    baseSettings.scale = 40;
    return zoomOnGraph();
  });
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  EXPECT_DOUBLE_EQ(plotState.stepX, 0.5);
  EXPECT_DOUBLE_EQ(plotState.stepY, 2);
  EXPECT_DOUBLE_EQ(plotState.precision, 0.05);
  // The same pixels read with a base scale of 40.
  EXPECT_DOUBLE_EQ(plotState.minX, -2.5);
  EXPECT_DOUBLE_EQ(plotState.scaleX, 630 / (200 / 40.0));
}

TEST(ZoomView, CursorMovesLimitsAndEnter) {
  struct Row {
    const char* what;
    std::string script;
    Corners corners;
  };
  const Row rows[] = {
      {"textbook", kTextbookCorners, {221, 150, 421, 350}},
      {"Enter on corner 1, then in its row, then accepted",
       "key Enter\nkey Enter\nkey Right\nkey Enter\nkey Down\nkey Enter\n",
       {321, 250, 325, 254}},
      {"Enter in corner 1's column is ignored",
       "key Enter\nkey Down\nkey Down\nkey Enter\nkey Right\nkey Enter\n",
       {321, 250, 325, 258}},
      {"up and left stop at corner 1",
       "key Up\nkey Enter\nkey Up\nkey Left\nkey Up\nkey Left\nkey Right\nkey Down\nkey Enter\n",
       {321, 246, 325, 250}},
      {"capitals move like the arrows, small letters do not",
       "type KKKKKHHHkhmp\nkey Enter\ntype MMPPP\nkey Enter\n",
       {301, 238, 309, 250}},
      {"the cursor stops at columns 21 and 625, rows 22 and 454",
       keys("Left", 80) + keys("Up", 60) + "key Enter\n" + keys("Right", 160) + keys("Down", 120) +
           "key Enter\n",
       {21, 22, 625, 454}},
      {"corner 1 can sit on the far corner's row and column",
       keys("Right", 80) + keys("Down", 60) + "key Enter\nkey Enter\nkey Right\nkey Down\n" +
           "key Left\nkey Up\nkey Left\nkey Down\n",
       {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(row.script + "key F3\n", zoomOnGraph);
    if (row.corners.x1 == 0) {
      // Corner 2 can never leave (625, 454): the zoom keeps waiting.
      EXPECT_EQ(result.exitCode, 3) << row.what;
      continue;
    }
    ASSERT_EQ(result.exitCode, kZoomPlotted) << row.what << ": " << result.message;
    const Corners got = cornersOf(plotState, 20);
    EXPECT_EQ(got.x1, row.corners.x1) << row.what;
    EXPECT_EQ(got.y1, row.corners.y1) << row.what;
    EXPECT_EQ(got.x2, row.corners.x2) << row.what;
    EXPECT_EQ(got.y2, row.corners.y2) << row.what;
  }
}

TEST(ZoomView, SmallestRectangleScales) {
  const ScenarioResult result =
      runScenario("key Enter\nkey Right\nkey Down\nkey Enter\nkey F3\n", zoomOnGraph);
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  EXPECT_DOUBLE_EQ(plotState.scaleX, 630.0 * 20 / 4);
  EXPECT_DOUBLE_EQ(plotState.scaleY, 470.0 * 20 / 4);
}

// Where the cross-hair (a 7x7 box around p) and the status row are left out,
// the screen must show the graph as it was, plus the white outline of the
// band's current rectangle.
void expectGraphUnderBand(const Shot& shot, const Corners& band, int px, int py) {
  int wrong = 0;
  for (int y = 10; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (std::abs(x - px) <= 3 && std::abs(y - py) <= 3) continue;
      const bool onOutline = (x >= band.x1 && x <= band.x2 && (y == band.y1 || y == band.y2)) ||
                             (y >= band.y1 && y <= band.y2 && (x == band.x1 || x == band.x2));
      const int want =
          onOutline ? 15 : screenBefore[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (shotPixel(shot, x, y) != want && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << shotPixel(shot, x, y)
                      << ", expected " << want;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ZoomView, RubberBandPutsBackTheGraphItCovered) {
  // Corner 1 at (281, 210); the band grows over the diagonal and both axes,
  // then shrinks back across them.
  const std::string script = keys("Left", 10) + keys("Up", 10) + "key Enter\n" + keys("Right", 20) +
                             keys("Down", 20) + "shot grown\n" + keys("Left", 15) + keys("Up", 12) +
                             "shot shrunk\n" + keys("Right", 2) + "shot moved\nkey Enter\nkey F3\n";
  const ScenarioResult result = runScenario(script, zoomOnGraph);
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  expectGraphUnderBand(shotNamed(result, "grown"), {281, 210, 361, 290}, 361, 290);
  expectGraphUnderBand(shotNamed(result, "shrunk"), {281, 210, 301, 242}, 301, 242);
  expectGraphUnderBand(shotNamed(result, "moved"), {281, 210, 309, 242}, 309, 242);
}

TEST(ZoomView, CornerTwoStartsAsASinglePoint) {
  // The 0 of the extended key already updates the band: a point on corner 1.
  const ScenarioResult result = runScenario(
      "key Enter\nkey F9\nshot point\nkey Right\nkey Down\nkey Enter\nkey F3\n", zoomOnGraph);
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  const Shot& point = shotNamed(result, "point");
  // The cross covers the point itself; its black corners show around it.
  EXPECT_TRUE(textDrawn(point, 1, 0,
                        "Posiziona il vertice in basso a destra del rettangolo da ingrandire"));
  expectGraphUnderBand(point, {321, 250, 321, 250}, 321, 250);
}

TEST(UpdateRubberBand, SavesAndRestoresTheLitPixelsUnderEachRectangle) {
  static int mismatches = 0;
  static std::size_t listSizes[4];
  const ScenarioResult result = runScenario("", [] {
    startToolScreen();
    setColor(15);
    line(0, 100, 639, 100);
    line(200, 0, 200, 479);
    line(150, 150, 250, 50);
    putPixel(210, 90, 15);
    const std::vector<std::uint8_t> original(framebuffer(),
                                             framebuffer() + kScreenWidth * kScreenHeight);
    BandPixelList list;
    int prevX = kNoRubberBand, prevY = 0;
    const Corners rectangles[] = {
        {190, 90, 190, 90}, {190, 90, 210, 110}, {190, 90, 230, 95}, {190, 90, 195, 140}};
    mismatches = 0;
    for (int r = 0; r < 4; ++r) {
      const Corners& c = rectangles[r];
      updateRubberBand(c.x1, c.y1, c.x2, c.y2, list, prevX, prevY);
      listSizes[r] = static_cast<std::size_t>(std::distance(list.begin(), list.end()));
      for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
          const bool onOutline = (x >= c.x1 && x <= c.x2 && (y == c.y1 || y == c.y2)) ||
                                 (y >= c.y1 && y <= c.y2 && (x == c.x1 || x == c.x2));
          const int want =
              onOutline ? 15 : original[static_cast<std::size_t>(y) * kScreenWidth + x];
          if (getPixel(x, y) != want) ++mismatches;
        }
      }
      // Every saved pixel was lit under the outline before the band came.
      for (const BandPixel& p : list) {
        const bool onOutline = (p.x >= c.x1 && p.x <= c.x2 && (p.y == c.y1 || p.y == c.y2)) ||
                               (p.y >= c.y1 && p.y <= c.y2 && (p.x == c.x1 || p.x == c.x2));
        if (!onOutline || original[static_cast<std::size_t>(p.y) * kScreenWidth + p.x] == 0) {
          ++mismatches;
        }
      }
      if (prevX != c.x2 || prevY != c.y2) ++mismatches;
    }
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(mismatches, 0);
  // A point on nothing lit saves nothing.
  EXPECT_EQ(listSizes[0], 0u);
  // (190, 90)-(210, 110): the row 100 meets both sides, the column 200 the
  // top and the bottom, the diagonal x + y = 300 the corners (190, 110) and
  // (210, 90), which also holds the single pixel. Corners are met by a row
  // scan and by a column scan, so each lit corner is saved twice.
  EXPECT_EQ(listSizes[1], 8u);
}

struct StepRow {
  std::string script;
  double stepX, stepY;
};

TEST(AskSteps, RefusesStepsOfThreePixelsOrLessAndBadNumbers) {
  const StepRow rows[] = {
      // With scaleX 63 and scaleY 47: 0.05 is 3.15 pixels, 0.04 is 2.52;
      // 0.07 is 3.29, 0.06 is 2.82.
      {"type 0.04\nkey Enter\ntype 0.05\nkey Enter\ntype 0.06\nkey Enter\ntype 0.07\nkey Enter\n",
       0.05, 0.07},
      // Zero, an empty field, two points; the minus sign and letters are not kept.
      {"type 0\nkey Enter\nkey Enter\ntype 1.2.3\nkey Enter\ntype -2\nkey Enter\n"
       "type a1b\nkey Enter\n",
       2, 1},
      // A full field (seven characters) takes no more and waits for Enter.
      {"type 0.500001\nkey Enter\ntype 2.25\nkey Enter\n", 0.5, 2.25},
      // Backspace takes the last character back.
      {"type 12\nkey Backspace\ntype 3\nkey Enter\ntype 4\nkey Enter\n", 13, 4},
  };
  for (const StepRow& row : rows) {
    const ScenarioResult result = runScenario(row.script, [] {
      startToolScreen();
      askSteps(enteredX, enteredY, 63, 47);
      return 0;
    });
    ASSERT_EQ(result.exitCode, 0) << row.script << ": " << result.message;
    EXPECT_DOUBLE_EQ(enteredX, row.stepX) << row.script;
    EXPECT_DOUBLE_EQ(enteredY, row.stepY) << row.script;
  }
}

TEST(AskSteps, AStepOfExactlyThreePixelsIsRefused) {
  // With scaleX 6 and scaleY 4, 0.5 and 0.75 are exactly 3 pixels.
  const ScenarioResult result = runScenario(
      "type 0.5\nkey Enter\ntype 0.75\nkey Enter\ntype 0.75\nkey Enter\ntype 1\nkey Enter\n", [] {
        startToolScreen();
        askSteps(enteredX, enteredY, 6, 4);
        return 0;
      });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_DOUBLE_EQ(enteredX, 0.75);
  EXPECT_DOUBLE_EQ(enteredY, 1);
}

TEST(AskPrecision, BetweenOneHundredThousandthAndOne) {
  const std::pair<std::string, double> rows[] = {
      {"type 1\nkey Enter\ntype 0.5\nkey Enter\n", 0.5},
      {"type 0.00001\nkey Enter\ntype 0.000025\nkey Enter\n", 0.00002},
      {"type 0\nkey Enter\ntype 2\nkey Enter\ntype .25\nkey Enter\n", 0.25},
  };
  for (const auto& [script, precision] : rows) {
    const ScenarioResult result = runScenario(script, [] {
      startToolScreen();
      askPrecision(enteredPrecision);
      return 0;
    });
    ASSERT_EQ(result.exitCode, 0) << script << ": " << result.message;
    EXPECT_DOUBLE_EQ(enteredPrecision, precision) << script;
  }
}

TEST(AskPrecision, PromptAndEcho) {
  const ScenarioResult result = runScenario("type 0-.5\nshot typed\nkey Enter\n", [] {
    startToolScreen();
    askPrecision(enteredPrecision);
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  // The minus sign is not kept: the text is "0.5".
  EXPECT_DOUBLE_EQ(enteredPrecision, 0.5);
  const Shot& typed = shotNamed(result, "typed");
  EXPECT_TRUE(textDrawn(typed, 1, 0, "Quale precisione vuoi: "));
  EXPECT_TRUE(textDrawn(typed, 208, 0, "0.5 "));
}

TEST(AskPrecision, ARefusedValueIsAskedAgainWithAnEmptyField) {
  const ScenarioResult result =
      runScenario("type 1\nshot typed\nkey Enter\nshot again\ntype 0.5\nkey Enter\n", [] {
        startToolScreen();
        askPrecision(enteredPrecision);
        return 0;
      });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_DOUBLE_EQ(enteredPrecision, 0.5);
  EXPECT_TRUE(textDrawn(shotNamed(result, "typed"), 208, 0, "1"));
  const Shot& again = shotNamed(result, "again");
  EXPECT_TRUE(textDrawn(again, 1, 0, "Quale precisione vuoi: "));
  EXPECT_TRUE(textDrawn(again, 208, 0, "  "));
}

TEST(AskZoomConditions, TheYesNoBar) {
  const ScenarioResult result = runScenario("shot bar\nkey F3\n", [] {
    startToolScreen();
    return static_cast<int>(askZoomConditions(enteredX, enteredY, enteredPrecision, 63, 47));
  });
  ASSERT_EQ(result.exitCode, 2) << result.message;
  const Shot& bar = shotNamed(result, "bar");
  EXPECT_TRUE(textDrawn(bar, 1, 0, "Vuoi cambiare le condizioni"));
  EXPECT_TRUE(textDrawn(bar, 242, 1, "F2 Si", 0, 7));
  EXPECT_TRUE(textDrawn(bar, 302, 1, "F3 No", 0, 7));
  for (int x : {240, 284, 300, 344}) {
    EXPECT_EQ(shotPixel(bar, x, 0), 7) << x;
    EXPECT_EQ(shotPixel(bar, x, 8), 7) << x;
  }
  EXPECT_EQ(shotPixel(bar, 239, 4), 0);
  EXPECT_EQ(shotPixel(bar, 285, 4), 0);
  EXPECT_EQ(shotPixel(bar, 345, 4), 0);
}

TEST(AskZoomConditions, AnswersByKeyAndByMouse) {
  const std::string yesValues = "type 1\nkey Enter\ntype 2\nkey Enter\ntype 0.5\nkey Enter\n";
  struct Row {
    std::string script;
    int answer;
  };
  const Row rows[] = {
      {"key F3\n", 2},
      {"key F2\n" + yesValues, 1},
      // Other function keys and ordinary keys are read and dropped.
      {"key F1\nkey F4\nkey F5\nkey F6\nkey F7\ntype a\nkey Enter\nkey F3\n", 2},
      {"click 240 0\n" + yesValues, 1},
      {"click 284 8\n" + yesValues, 1},
      {"click 300 4\n", 2},
      {"click 344 8\n", 2},
      // Between the buttons, below them, left of them: nothing.
      {"click 290 4\nclick 250 9\nclick 239 4\nkey F3\n", 2},
      // A click after a stray key answers when it is made.
      {"type a\nclick 320 4\n", 2},
      {"key Up\nkey F8\ntype x\nclick 250 4\n" + yesValues, 1},
      // The press decides over the key of the same pass.
      {"click 320 4\nahead-key F2\n", 2},
      {"click 250 4\nahead-key F3\n" + yesValues, 1},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(row.script, [] {
      startToolScreen();
      return static_cast<int>(askZoomConditions(enteredX, enteredY, enteredPrecision, 63, 47));
    });
    ASSERT_EQ(result.exitCode, row.answer) << row.script << ": " << result.message;
    if (row.answer == 1) {
      EXPECT_DOUBLE_EQ(enteredX, 1) << row.script;
      EXPECT_DOUBLE_EQ(enteredY, 2) << row.script;
      EXPECT_DOUBLE_EQ(enteredPrecision, 0.5) << row.script;
    } else {
      EXPECT_DOUBLE_EQ(enteredX, 1) << row.script;
      EXPECT_DOUBLE_EQ(enteredY, 1) << row.script;
      EXPECT_DOUBLE_EQ(enteredPrecision, 0.01) << row.script;
    }
  }
}

TEST(AskZoomConditions, AClickAfterAStrayKeyAnswersAtOnce) {
  const ScenarioResult result = runScenario(
      "type a\nclick 250 4\nshot asked\ntype 1\nkey Enter\ntype 2\nkey Enter\ntype 0.5\nkey "
      "Enter\n",
      [] {
        startToolScreen();
        return static_cast<int>(askZoomConditions(enteredX, enteredY, enteredPrecision, 63, 47));
      });
  ASSERT_EQ(result.exitCode, 1) << result.message;
  EXPECT_TRUE(textDrawn(shotNamed(result, "asked"), 1, 0, "Quale passo x vuoi: "));
  EXPECT_DOUBLE_EQ(enteredX, 1);
  EXPECT_DOUBLE_EQ(enteredY, 2);
  EXPECT_DOUBLE_EQ(enteredPrecision, 0.5);
}

TEST(AskZoomConditions, KeysWaitingBeforeTheBarAreDiscarded) {
  const ScenarioResult result = runScenario("key F3\n", [] {
    startToolScreen();
    pushExtendedKey(kScanF2);
    return static_cast<int>(askZoomConditions(enteredX, enteredY, enteredPrecision, 63, 47));
  });
  EXPECT_EQ(result.exitCode, 2) << result.message;
}

TEST(ZoomView, YesWithRefusedThenAcceptedValues) {
  const ScenarioResult result = runScenario(
      kTextbookCorners +
          "key F2\ntype 0.04\nkey Enter\ntype 0.05\nkey Enter\ntype 0.06\nkey Enter\n"
          "type 0.07\nkey Enter\ntype 1\nkey Enter\ntype 0.00001\nkey Enter\ntype 0.5\nkey "
          "Enter\n",
      zoomOnGraph);
  ASSERT_EQ(result.exitCode, kZoomPlotted) << result.message;
  EXPECT_DOUBLE_EQ(plotState.stepX, 0.05);
  EXPECT_DOUBLE_EQ(plotState.stepY, 0.07);
  EXPECT_DOUBLE_EQ(plotState.precision, 0.5);
  EXPECT_DOUBLE_EQ(plotState.scaleX, 63);
}

// The whole program.

const std::string kBoxRows[] = {
    "║ Scalax:       63",     "║ Scalay;       47",  "║ Campo Min X: -5.0", "║ Campo Max X:  5.0",
    "║ Precisione:  0.01000", "║ Passo X:     1.00", "║ Passo Y:     1.00"};

TEST(ZoomProgram, ParametersOfTheZoomMenuThenExitKeepsTheZoomForCoordinates) {
  const ScenarioResult result = runScenario(
      startScript("x") + "key F2\n" + kTextbookCorners +
      "key F3\nkey F4\nshot box\ntype q\nkey F1\nkey F3\nshot start\nkey Left\nshot left\n"
      "key Enter\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Shot& box = shotNamed(result, "box");
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(textDrawn(box, 5, 28 + 8 * i, kBoxRows[i], 15, 7)) << i;
  }
  EXPECT_TRUE(textDrawn(shotNamed(result, "start"), 1, 0, "X(0.00),Y(0.00)"));
  // One pixel is 1/63 in the zoomed view (1/20 in the base view).
  EXPECT_TRUE(textDrawn(shotNamed(result, "left"), 1, 0, "X(-0.01),Y(0.00)"));
}

TEST(ZoomProgram, AZoomOfAZoomIsTheRectangleMarkedOnTheZoomedGraph) {
  // The first zoom, read in the base view (20 pixels per unit): (281, 170)
  // to (533, 358) is x -2..10.6 and y -4.5..4.9, 252 by 188 pixels stretched
  // to 630 by 470: 50 pixels per unit on both axes, centred on (4.3, -0.7).
  const std::string first = keys("Left", 10) + keys("Up", 20) + "key Enter\n" + keys("Right", 63) +
                            keys("Down", 47) + "key Enter\n";
  // The second, marked on that graph around x = 3.3: (241, 230) to
  // (301, 270) lies 80 to 20 pixels left of the centre, 20 above it to 20
  // below it.
  const std::string second = keys("Left", 20) + keys("Up", 5) + "key Enter\n" + keys("Right", 15) +
                             keys("Down", 10) + "key Enter\n";
  const ScenarioResult result =
      runScenario(startScript("x") + "key F2\n" + first + "key F3\nshot first\nkey F1\nkey F2\n" +
                  second + "key F3\nshot second\nkey F1\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_NEAR(plotState.minX, 2.7, 1e-9);
  EXPECT_NEAR(plotState.maxX, 3.9, 1e-9);
  EXPECT_NEAR(plotState.centerX, 3.3, 1e-9);
  EXPECT_NEAR(plotState.centerY, -0.7, 1e-9);
  EXPECT_NEAR(plotState.scaleX, 525, 1e-9);    // 60 pixels are 1.2 units
  EXPECT_NEAR(plotState.scaleY, 587.5, 1e-9);  // 40 pixels are 0.8 units
  // The base steps came with "No" both times.
  EXPECT_DOUBLE_EQ(plotState.stepX, 1);
  EXPECT_DOUBLE_EQ(plotState.precision, 0.01);
  // The zoom menu follows each zoom.
  EXPECT_TRUE(textDrawn(shotNamed(result, "first"), 2, 1, "F2 Coordinate", 0, 7));
  EXPECT_TRUE(textDrawn(shotNamed(result, "second"), 2, 1, "F2 Coordinate", 0, 7));
}

TEST(ZoomProgram, TheReadoutAfterAZoomOfAZoomStartsOnTheMarkedCentre) {
  // The textbook zoom gives 63 and 47 pixels per unit around (0, 0);
  // (321, 250) to (385, 298), 64 by 48 pixels, is then x 0..64/63 and
  // y -48/47..0, whose centre (32/63, -24/47) reads «X(0.51),Y(-0.51)».
  const std::string second = "key Enter\n" + keys("Right", 16) + keys("Down", 12) + "key Enter\n";
  const ScenarioResult result =
      runScenario(startScript("x") + "key F2\n" + kTextbookCorners + "key F3\nkey F1\nkey F2\n" +
                  second + "key F3\nkey F2\nshot start\nkey Enter\nkey F1\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_NEAR(plotState.minX, 0, 1e-9);
  EXPECT_NEAR(plotState.maxX, 64 / 63.0, 1e-9);
  EXPECT_TRUE(textDrawn(shotNamed(result, "start"), 1, 0, "X(0.51),Y(-0.51)"));
}

}  // namespace
