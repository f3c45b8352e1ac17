// The parameter box: its texts and values, the rule for closing it, and the
// graph under it put back exactly, on its own and in the whole program.
#include "tools/parameter_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "tests/common/scenario.h"
#include "tests/tools/tools_fixture.h"
#include "ui/mouse.h"

namespace {

using BoxLines = std::vector<std::string>;

// The box as a user reads it: eleven lines of 23 cells from (5, 20), white
// on grey, and the grey column and row that the text does not cover.
::testing::AssertionResult boxShows(const Shot& shot, const BoxLines& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto cells = textDrawn(shot, 5, 20 + 8 * static_cast<int>(i), lines[i], 15, 7);
    if (!cells) return cells;
  }
  for (int y = 20; y <= 92; ++y) {
    if (shotPixel(shot, 189, y) != 7) return ::testing::AssertionFailure() << "(189, " << y << ")";
  }
  for (int x = 5; x <= 189; ++x) {
    if (shotPixel(shot, x, 92) != 7) return ::testing::AssertionFailure() << "(" << x << ", 92)";
  }
  return ::testing::AssertionSuccess();
}

const BoxLines kBaseViewBox = {
    "╔═════════════════════╗", "║ Scalax:       20    ║", "║ Scalay;       20    ║",
    "║ Campo Min X: -10.0  ║", "║ Campo Max X: 10.0   ║", "║ Precisione:  0.01000║",
    "║ Passo X:     1.00   ║", "║ Passo Y:     1.00   ║", "╚═════════════════════╝",
};

// What the tool program works on and leaves behind.
PlotState boxView;
std::vector<std::uint8_t> screenBefore, screenAfter;
int keyAfter = -1;  // the key left waiting, -1 for none
bool pointerShownAfter = false;
int pressXAfter = -1, pressYAfter = -1;

// A graph in white over the whole box area, its corners and edges included,
// and light red pixels just outside it.
void drawFixture() {
  setColor(15);
  line(0, 50, 300, 50);
  line(100, 12, 100, 200);
  line(0, 12, 200, 112);
  for (int x = 5; x <= 189; x += 3) {
    for (int y = 20; y <= 92; y += 2) putPixel(x, y, 15);
  }
  for (const auto& [x, y] : {std::pair{5, 20}, {189, 20}, {5, 92}, {189, 92}}) putPixel(x, y, 15);
  for (const auto& [x, y] : {std::pair{4, 20}, {190, 92}, {5, 19}, {189, 93}}) putPixel(x, y, 12);
}

int boxTool() {
  startPlainScreen();
  drawFixture();
  screenBefore = screenCopy();
  showParameterBox(boxView);
  screenAfter = screenCopy();
  keyAfter = keyQueueEmpty() ? -1 : readKey();
  pointerShownAfter = mousePointerVisible();
  mouseReadPress(pressXAfter, pressYAfter);
  return 0;
}

ScenarioResult runBox(const PlotState& view, const std::string& script) {
  boxView = view;
  screenBefore.clear();
  screenAfter.clear();
  keyAfter = -1;
  return runScenario(script, boxTool);
}

TEST(ParameterBox, ValueTexts) {
  struct Case {
    std::function<void(PlotState&)> change;
    int row;
    std::string expected;
  };
  const Case cases[] = {
      {[](PlotState&) {}, 0, " 20"},
      {[](PlotState&) {}, 1, " 20"},
      {[](PlotState&) {}, 2, "-10.0"},
      {[](PlotState&) {}, 3, "10.0"},
      {[](PlotState&) {}, 4, "0.01000"},
      {[](PlotState&) {}, 5, "1.00"},
      {[](PlotState&) {}, 6, "1.00"},
      // 630 * 20 / 4: a 4-pixel zoom of the base view; cut, not rounded.
      {[](PlotState& s) { s.scaleX = 3150; }, 0, "315"},
      {[](PlotState& s) { s.scaleY = 2350; }, 1, "235"},
      {[](PlotState& s) { s.scaleX = 1999; }, 0, "199"},
      {[](PlotState& s) { s.precision = 0.00002; }, 4, "0.00002"},
      {[](PlotState& s) { s.precision = 0.000015; }, 4, "0.00001"},
      {[](PlotState& s) { s.stepX = 12.5; }, 5, "12.5"},
      {[](PlotState& s) { s.stepY = 0.25; }, 6, "0.25"},
      {[](PlotState& s) { s.minX = -123.45; }, 2, "-123."},
      {[](PlotState& s) { s.maxX = 0.2; }, 3, " 0.2"},
      // A negative value that rounds to zero keeps its sign; zero has none.
      {[](PlotState& s) { s.minX = -0.04; }, 2, "-0.0"},
      {[](PlotState& s) { s.maxX = -0.0; }, 3, " 0.0"},
  };
  for (const Case& c : cases) {
    PlotState view = baseViewOf("X");
    c.change(view);
    EXPECT_EQ(parameterBoxValue(c.row, view), c.expected) << "row " << c.row;
  }
}

TEST(ParameterBox, ShowsTheViewAndPutsTheGraphBack) {
  const ScenarioResult result = runBox(baseViewOf("X"), "shot box\nclick 100 50\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(boxShows(shotNamed(result, "box"), kBaseViewBox));
  ASSERT_FALSE(screenBefore.empty());
  EXPECT_EQ(differingPixels(screenBefore, screenAfter, 0, 0, kScreenWidth - 1, kScreenHeight - 1),
            0);
  EXPECT_EQ(keyAfter, -1);
  EXPECT_TRUE(pointerShownAfter);
  // The mouse was reset: the press inside the box is gone.
  EXPECT_EQ(pressXAfter, 0);
  EXPECT_EQ(pressYAfter, 0);
}

TEST(ParameterBox, OnlyAPressStrictlyInsideCloses) {
  // Presses that leave it open, each followed by a shot of the open box.
  const char* const outside[] = {"click 5 50", "click 189 50",  "click 100 20",  "click 100 92",
                                 "click 4 50", "click 300 300", "rclick 100 50", "click 100 93"};
  std::string script;
  int n = 0;
  for (const char* press : outside)
    script += std::string(press) + "\nshot open" + std::to_string(n++) + "\n";
  const ScenarioResult stillOpen = runBox(baseViewOf("X"), script + "click 6 21\n");
  ASSERT_EQ(stillOpen.exitCode, 0) << stillOpen.message;
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(outside[i]);
    EXPECT_TRUE(boxShows(shotNamed(stillOpen, "open" + std::to_string(i)), kBaseViewBox));
  }

  const char* const inside[] = {"click 6 21", "click 188 91", "click 6 91", "click 188 21",
                                "click 100 50"};
  for (const char* press : inside) {
    SCOPED_TRACE(press);
    const ScenarioResult closed = runBox(baseViewOf("X"), std::string(press) + "\n");
    EXPECT_EQ(closed.exitCode, 0) << closed.message;
    EXPECT_EQ(differingPixels(screenBefore, screenAfter, 0, 0, kScreenWidth - 1, kScreenHeight - 1),
              0);
  }
}

TEST(ParameterBox, AKeyClosesItAndStaysWaiting) {
  const ScenarioResult result = runBox(baseViewOf("X"), "shot box\ntype z\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(keyAfter, 'z');
  EXPECT_EQ(differingPixels(screenBefore, screenAfter, 0, 0, kScreenWidth - 1, kScreenHeight - 1),
            0);
}

TEST(ParameterBox, SaveClearAndRestoreOnAFixture) {
  struct Result {
    std::size_t saved = 0;
    bool newestFirst = false;
    int clearedLit = 0;
    int colorAfterClear = -1;
    bool emptyAfterRestore = false;
    std::vector<std::uint8_t> before, after;
  };
  static Result r;
  r = Result{};
  const auto program = [] {
    startPlainScreen();
    putPixel(10, 30, 15);
    putPixel(10, 31, 9);  // any colour but 0 counts as lit
    putPixel(12, 30, 15);
    putPixel(9, 30, 15);  // outside the rectangle
    r.before = screenCopy();
    BoxPixelList list;
    list.push_front({1, 1});  // emptied first
    saveLitPixels(10, 30, 12, 31, list);
    for (const BoxPixel& p : list) ++r.saved, (void)p;
    r.newestFirst = !list.empty() && list.front().x == 12 && list.front().y == 30;
    setColor(4);
    clearBox(10, 30, 12, 31);
    r.colorAfterClear = getColor();
    for (int x = 10; x <= 12; ++x) {
      for (int y = 30; y <= 31; ++y) r.clearedLit += getPixel(x, y) != 0;
    }
    restoreLitPixels(list);
    r.emptyAfterRestore = list.empty();
    r.after = screenCopy();
    return 0;
  };
  ASSERT_EQ(runScenario("", program).exitCode, 0);
  EXPECT_EQ(r.saved, 3u);
  EXPECT_TRUE(r.newestFirst);
  EXPECT_EQ(r.clearedLit, 0);
  EXPECT_EQ(r.colorAfterClear, 4);
  EXPECT_TRUE(r.emptyAfterRestore);
  // Everything comes back in white; the pixel outside was never touched.
  EXPECT_EQ(r.after[31 * kScreenWidth + 10], 15);
  EXPECT_EQ(r.after[30 * kScreenWidth + 9], 15);
  EXPECT_EQ(differingPixels(r.before, r.after, 0, 0, kScreenWidth - 1, 29), 0);
  EXPECT_EQ(differingPixels(r.before, r.after, 0, 32, kScreenWidth - 1, kScreenHeight - 1), 0);
}

TEST(ParameterBoxProgram, F5InTheBaseView) {
  const ScenarioResult result =
      runScenario(startScript("sin(x)*ln(x)") +
                  "shot menu\nkey F5\nshot box\nclick 100 50\nshot after\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(boxShows(shotNamed(result, "box"), kBaseViewBox));
  // The graph, the axes and the menu bar are as before.
  EXPECT_EQ(shotNamed(result, "after").image.pixels, shotNamed(result, "menu").image.pixels);
}

TEST(ParameterBoxProgram, F4AfterTheSmallestZoom) {
  // Corners (321, 250) and (325, 254): 630 * 20 / 4 and 470 * 20 / 4 pixels
  // per unit, x from 0 to 0.2.
  const ScenarioResult result =
      runScenario(startScript("x") +
                  "key F2\nkey Enter\nkey Right\nkey Down\nkey Enter\nkey F3\nshot zoomed\nkey F4\n"
                  "shot box\nclick 150 60\nshot after\nkey F1\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(
      boxShows(shotNamed(result, "box"),
               {"╔═════════════════════╗", "║ Scalax:      315    ║", "║ Scalay;      235    ║",
                "║ Campo Min X:  0.0   ║", "║ Campo Max X:  0.2   ║", "║ Precisione:  0.01000║",
                "║ Passo X:     1.00   ║", "║ Passo Y:     1.00   ║", "╚═════════════════════╝"}));
  EXPECT_EQ(shotNamed(result, "after").image.pixels, shotNamed(result, "zoomed").image.pixels);
}

TEST(ParameterBoxProgram, F5AfterNewBaseParameters) {
  const ScenarioResult result = runScenario(
      "key Enter\ntype x\nkey Enter\ntype s\n"
      "type 20\nkey Enter\ntype -1\nkey Enter\ntype 1\nkey Enter\ntype 0.000015\nkey Enter\n"
      "type 12.5\nkey Enter\ntype 1\nkey Enter\n"
      "shot menu\nkey F5\nshot box\nkey Enter\nshot after\nkey F1\n");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(
      boxShows(shotNamed(result, "box"),
               {"╔═════════════════════╗", "║ Scalax:       20    ║", "║ Scalay;       20    ║",
                "║ Campo Min X: -1.0   ║", "║ Campo Max X:  1.0   ║", "║ Precisione:  0.00001║",
                "║ Passo X:     12.5   ║", "║ Passo Y:     1.00   ║", "╚═════════════════════╝"}));
  EXPECT_EQ(shotNamed(result, "after").image.pixels, shotNamed(result, "menu").image.pixels);
}

}  // namespace
