// The menu bars: tables, pixels, hit areas, choices by key and by mouse, the
// redraw rule after the parameter box, the status row; and the main menu
// inside the whole program.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "tests/common/graph_fixture.h"
#include "tests/common/scenario.h"
#include "ui/mouse.h"

namespace {

// Filled in by the test programs below, read by the tests after the run.
long long elapsedMs = -1;
bool pointerVisible = false;
int pointerX = -1, pointerY = -1;
int pressX = -1, pressY = -1;
ViewportSettings viewportAfter;
int colorAfter = -1;

constexpr int kNothingChosen = 3;  // the run ends waiting, with exit code 3

// One main menu on a fresh screen; answers the choice.
int mainMenuOnce() {
  startToolScreen();
  const long long start = backend().now();
  const int choice = readMainMenu(MenuBar::Draw);
  elapsedMs = backend().now() - start;
  pointerVisible = mousePointerVisible();
  return choice;
}

int zoomMenuOnce() {
  startToolScreen();
  const long long start = backend().now();
  const int choice = readZoomMenu(MenuBar::Draw);
  elapsedMs = backend().now() - start;
  pointerVisible = mousePointerVisible();
  return choice;
}

// The same, then one more poll so that a "shot" line sees what the choice
// left on the screen.
int mainMenuThenLook() {
  const int choice = mainMenuOnce();
  keyPressed();
  return choice;
}

int zoomMenuThenLook() {
  const int choice = zoomMenuOnce();
  keyPressed();
  return choice;
}

// Two menus of the same kind in a row with the status row blanked between
// them, as a tool that writes there would leave it; the mouse is reset as
// the parameter box leaves it; the second keeps the bar standing after the
// menu's parameter entry, as the main loop asks. Answers first * 10 + second.
int twoMenus(std::uint8_t (*menu)(MenuBar), int parameterEntry) {
  startToolScreen();
  const int first = menu(MenuBar::Draw);
  showStatus("");
  mouseReset();
  mouseShow();
  const int second = menu(first == parameterEntry ? MenuBar::Standing : MenuBar::Draw);
  return first * 10 + second;
}
int twoMainMenus() {
  return twoMenus(readMainMenu, 4);
}
int twoZoomMenus() {
  return twoMenus(readZoomMenu, 3);
}

struct LabelRow {
  std::string label;
  int width;
};

void expectMenu(const Menu& menu, const std::vector<LabelRow>& rows) {
  ASSERT_EQ(menu.labels.size(), rows.size());
  ASSERT_EQ(menu.widths.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(menu.labels[i], rows[i].label) << "entry " << i;
    EXPECT_EQ(menu.widths[i], rows[i].width) << "entry " << i;
  }
}

TEST(MenuTables, LabelsAndWidths) {
  expectMenu(mainMenu(), {{"F1 Exit", 56},
                          {"F2 Zoom", 56},
                          {"F3 Coordinate", 104},
                          {"F4 Inserisci", 96},
                          {"F5 Parametri", 96},
                          {"F6 Derivata", 88},
                          {"F7 Integrale", 96}});
  expectMenu(zoomMenu(), {{"F1 Exit", 56},
                          {"F2 Coordinate", 104},
                          {"F3 Integrale", 96},
                          {"F4 Parametri", 96},
                          {"F5 funzione Originale", 168}});
}

TEST(MenuTables, FaceLeftEdges) {
  const int mainLefts[] = {0, 72, 192, 304, 416, 520};
  for (int entry = 1; entry <= 6; ++entry) {
    EXPECT_EQ(menuButtonLeft(mainMenu(), entry), mainLefts[entry - 1]) << "main " << entry;
  }
  const int zoomLefts[] = {0, 120, 232, 344};
  for (int entry = 1; entry <= 4; ++entry) {
    EXPECT_EQ(menuButtonLeft(zoomMenu(), entry), zoomLefts[entry - 1]) << "zoom " << entry;
  }
}

struct HitRow {
  int x;
  int entry;  // 0: no button
};

// The top-row entry whose hit area holds the screen column x (the open
// interval between a face's left edge and that edge plus the label width),
// or 0 when there is none.
int menuEntryAt(const Menu& menu, int x) {
  const std::vector<BarButton> buttons = menuButtons(menu, 0);
  const BarButton* button = buttonAt(buttons, x, 0);
  return button == nullptr ? 0 : button->choice;
}

TEST(MenuHitAreas, OpenIntervalAfterEachLeftEdge) {
  const HitRow mainRows[] = {{0, 0},   {1, 1},   {55, 1},  {56, 0},  {60, 0},  {72, 0},  {73, 2},
                             {175, 2}, {176, 0}, {180, 0}, {192, 0}, {193, 3}, {287, 3}, {288, 0},
                             {304, 0}, {305, 4}, {399, 4}, {400, 0}, {416, 0}, {417, 5}, {503, 5},
                             {504, 0}, {520, 0}, {521, 6}, {615, 6}, {616, 0}, {620, 0}, {639, 0}};
  for (const HitRow& row : mainRows) {
    EXPECT_EQ(menuEntryAt(mainMenu(), row.x), row.entry) << "main x " << row.x;
  }
  const HitRow zoomRows[] = {{0, 0},   {1, 1},   {103, 1}, {104, 0}, {108, 0}, {120, 0},
                             {121, 2}, {215, 2}, {216, 0}, {233, 3}, {327, 3}, {328, 0},
                             {344, 0}, {345, 4}, {511, 4}, {512, 0}, {516, 0}};
  for (const HitRow& row : zoomRows) {
    EXPECT_EQ(menuEntryAt(zoomMenu(), row.x), row.entry) << "zoom x " << row.x;
  }
}

struct KeyRow {
  std::string script;
  int choice;
};

TEST(ReadWaitingFunctionKey, OneKeyAtATime) {
  // Each row: two keys, and what the two reads answer (as first * 10 +
  // second, kNoFunctionKey as 9).
  const KeyRow rows[] = {
      {"key F1\nkey F4", 3},
      {"key F7\nkey F2", 61},
      {"type a\nkey F3", 92},
      {"key Enter\nkey Up", 99},
      {"key F8\nkey F10", 79},
      {"key F9\nkey F8", 97},
      // Ordinary characters whose codes equal the F1 and F5 scan codes.
      {"type ;?", 99},
      {"key Esc\nkey Backspace", 99},
      {"key Left\nkey F6", 95},
  };
  for (const KeyRow& row : rows) {
    const ScenarioResult result = runScenario(row.script, [] {
      const auto digit = [](int key) { return key == kNoFunctionKey ? 9 : key; };
      const int first = digit(readWaitingFunctionKey());
      return first * 10 + digit(readWaitingFunctionKey());
    });
    EXPECT_EQ(result.exitCode, row.choice) << row.script;
  }
}

// Two overlapping buttons of a bar of its own: F4 and (10, 10)-(20, 20)
// choose 3, F6 and (15, 15)-(30, 30) choose 5; the first holding a press
// wins. Answers the choice, or 10 more when the pressed look was drawn.
int pressedLooks = 0;
int twoButtonBar() {
  startToolScreen();
  pressedLooks = 0;
  const int choice = readButtonBar(
      {{3, 10, 10, 20, 20, [] { ++pressedLooks; }}, {5, 15, 15, 30, 30, [] { ++pressedLooks; }}});
  return choice + 10 * pressedLooks;
}

TEST(ReadButtonBar, KeysAndPressesOfItsButtonsOnly) {
  const KeyRow rows[] = {
      {"key F4", 3},
      {"key F1\nkey F5\ntype a\nkey F6", 5},
      {"click 10 10", 13},
      {"click 20 20", 13},
      {"click 21 21", 15},
      {"click 30 30", 15},
      {"click 9 10\nclick 10 9\nclick 31 30\nclick 25 12\nkey F4", 3},
      {"click 9 10", kNothingChosen},
  };
  for (const KeyRow& row : rows) {
    const ScenarioResult result = runScenario(row.script, twoButtonBar);
    EXPECT_EQ(result.exitCode, row.choice) << row.script;
  }
}

TEST(DrawMenuBar, ClearsTheStatusRowAndDrawsFlatFaces) {
  const ScenarioResult result = runScenario("shot bar\nkey F1", [] {
    startToolScreen();
    // Marks that the bar must clear (inside the status row) or keep.
    putPixel(625, 5, 15);
    putPixel(630, 9, 15);
    putPixel(631, 5, 15);
    putPixel(5, 10, 15);
    return static_cast<int>(readMainMenu(MenuBar::Draw));
  });
  ASSERT_EQ(result.exitCode, 0);
  const Shot& bar = shotNamed(result, "bar");
  EXPECT_EQ(shotPixel(bar, 625, 5), 0);
  EXPECT_EQ(shotPixel(bar, 630, 9), 0);
  EXPECT_EQ(shotPixel(bar, 631, 5), 15);
  EXPECT_EQ(shotPixel(bar, 5, 10), 15);

  struct Face {
    int x1, x2;
    const char* label;
  };
  const Face faces[] = {{0, 60, "F2 Zoom"},         {72, 180, "F3 Coordinate"},
                        {192, 292, "F4 Inserisci"}, {304, 404, "F5 Parametri"},
                        {416, 508, "F6 Derivata"},  {520, 620, "F7 Integrale"}};
  for (const Face& face : faces) {
    for (int y = 0; y <= 8; ++y) {
      EXPECT_EQ(shotPixel(bar, face.x1, y), 7) << face.label << " left edge, row " << y;
      EXPECT_EQ(shotPixel(bar, face.x2, y), 7) << face.label << " right edge, row " << y;
    }
    EXPECT_EQ(shotPixel(bar, face.x2 + 1, 4), 0) << face.label << " gap";
    // A fresh bar is flat: no shadow below the faces.
    EXPECT_EQ(shotPixel(bar, face.x1 + 1, 9), 0) << face.label;
    EXPECT_EQ(shotPixel(bar, face.x2, 9), 0) << face.label;
    EXPECT_TRUE(textDrawn(bar, face.x1 + 2, 1, face.label, 0, 7));
  }
  EXPECT_EQ(shotPixel(bar, 621, 4), 0);

  // The exit button: face (573, 471)-(630, 478), no shadow.
  EXPECT_EQ(shotPixel(bar, 573, 471), 7);
  EXPECT_EQ(shotPixel(bar, 630, 478), 7);
  EXPECT_EQ(shotPixel(bar, 572, 475), 0);
  EXPECT_EQ(shotPixel(bar, 631, 475), 0);
  EXPECT_EQ(shotPixel(bar, 600, 479), 0);
  EXPECT_TRUE(textDrawn(bar, 575, 471, "F1 Exit", 0, 7));
}

// The F8 button beside the exit button: a flat face (484, 471)-(560, 478)
// in the main menu, its place cleared in the zoom menu; the function's line
// left of it is kept.
int menuOverMarks(std::uint8_t (*menu)(MenuBar)) {
  startToolScreen();
  bar(480, 470, 572, 479);
  putPixel(400, 475, 15);
  return static_cast<int>(menu(MenuBar::Draw));
}
int mainMenuOverMarks() {
  return menuOverMarks(readMainMenu);
}
int zoomMenuOverMarks() {
  return menuOverMarks(readZoomMenu);
}

TEST(DrawMenuBar, StudyButtonOnTheMainMenuOnly) {
  const ScenarioResult main = runScenario("shot bar\nkey F1", mainMenuOverMarks);
  const Shot& bar = shotNamed(main, "bar");
  for (int y = 471; y <= 478; ++y) {
    EXPECT_EQ(shotPixel(bar, 484, y), 7) << y;
    EXPECT_EQ(shotPixel(bar, 560, y), 7) << y;
  }
  EXPECT_TRUE(textDrawn(bar, 486, 471, "F8 Studio", 0, 7));
  EXPECT_EQ(shotPixel(bar, 400, 475), 15);
  const ScenarioResult zoom = runScenario("shot bar\nkey F1", zoomMenuOverMarks);
  const Shot& cleared = shotNamed(zoom, "bar");
  for (int x = 484; x <= 560; ++x)
    for (int y = 471; y <= 478; ++y) ASSERT_EQ(shotPixel(cleared, x, y), 0) << x << "," << y;
  EXPECT_EQ(shotPixel(cleared, 400, 475), 15);
}

TEST(MenuLooks, PressedStudyButton) {
  const ScenarioResult result =
      runScenario("click 500 475\nshot pressed\nkey F1", mainMenuThenLook);
  ASSERT_EQ(result.exitCode, 7);
  const Shot& shot = shotNamed(result, "pressed");
  for (int y = 471; y <= 479; ++y) EXPECT_EQ(shotPixel(shot, 484, y), 0) << y;
  for (int x = 484; x <= 560; ++x) EXPECT_EQ(shotPixel(shot, x, 471), 0) << x;
  EXPECT_EQ(shotPixel(shot, 485, 472), 7);
  EXPECT_EQ(shotPixel(shot, 561, 479), 7);
  EXPECT_TRUE(textDrawn(shot, 487, 472, "F8 Studio", 0, 7));
}

TEST(DrawMenuBar, ZoomBarFaces) {
  const ScenarioResult result = runScenario("shot bar\nkey F1", zoomMenuOnce);
  ASSERT_EQ(result.exitCode, 0);
  const Shot& bar = shotNamed(result, "bar");
  struct Face {
    int x1, x2;
    const char* label;
  };
  const Face faces[] = {{0, 108, "F2 Coordinate"},
                        {120, 220, "F3 Integrale"},
                        {232, 332, "F4 Parametri"},
                        {344, 516, "F5 funzione Originale"}};
  for (const Face& face : faces) {
    EXPECT_EQ(shotPixel(bar, face.x1, 0), 7) << face.label;
    EXPECT_EQ(shotPixel(bar, face.x2, 8), 7) << face.label;
    EXPECT_EQ(shotPixel(bar, face.x2 + 1, 4), 0) << face.label;
    EXPECT_TRUE(textDrawn(bar, face.x1 + 2, 1, face.label, 0, 7));
  }
  EXPECT_EQ(shotPixel(bar, 517, 0), 0);
  EXPECT_TRUE(textDrawn(bar, 575, 471, "F1 Exit", 0, 7));
}

TEST(DrawMenuBar, ResetsTheMouseAndShowsItAtTheCentre) {
  const ScenarioResult result = runScenario("key F1", [] {
    startToolScreen();
    recordLeftPress(100, 4);
    drawMenuBar(0, 6, mainMenu().widths, mainMenu().labels);
    pointerVisible = mousePointerVisible();
    mousePointerPosition(pointerX, pointerY);
    mouseReadPress(pressX, pressY);
    const ViewportSettings vp = getViewSettings();
    return vp.x1 == 0 && vp.y1 == 0 && vp.x2 == 639 && vp.y2 == 479 ? 0 : 1;
  });
  EXPECT_EQ(result.exitCode, 0) << "full-screen viewport";
  EXPECT_TRUE(pointerVisible);
  EXPECT_EQ(pointerX, 320);
  EXPECT_EQ(pointerY, 240);
  EXPECT_EQ(pressX, 0);
  EXPECT_EQ(pressY, 0);
}

struct ClickRow {
  int x, y;
  int choice;  // kNothingChosen: the menu keeps waiting
  long long delayMs;
};

void walkClicks(int (*program)(), const std::vector<ClickRow>& rows, const char* menu) {
  for (const ClickRow& row : rows) {
    // The menu empties the keyboard buffer first, and that poll takes the
    // click; the right press after it is the next input the menu polls for,
    // and is never reported.
    const std::string script = "click " + std::to_string(row.x) + " " + std::to_string(row.y) + "";
    elapsedMs = -1;
    const ScenarioResult result = runScenario(script, program);
    EXPECT_EQ(result.exitCode, row.choice) << menu << " " << script;
    if (row.choice != kNothingChosen) {
      EXPECT_EQ(elapsedMs, row.delayMs) << menu << " " << script;
      EXPECT_FALSE(pointerVisible) << menu << " " << script;
    }
  }
}

TEST(MainMenuMouse, EachButtonAndTheDeadColumns) {
  walkClicks(mainMenuOnce,
             {
                 {30, 4, 1, 200},
                 {100, 0, 2, 200},
                 {200, 8, 3, 200},
                 {350, 4, 4, 200},
                 {450, 4, 5, 200},
                 {600, 4, 6, 200},
                 {1, 4, 1, 200},
                 {55, 4, 1, 200},
                 {615, 8, 6, 200},
                 // x = 0, a face's leftmost column, its five rightmost columns.
                 {0, 0, kNothingChosen, 0},
                 {0, 4, kNothingChosen, 0},
                 {72, 4, kNothingChosen, 0},
                 {176, 4, kNothingChosen, 0},
                 {180, 4, kNothingChosen, 0},
                 {504, 4, kNothingChosen, 0},
                 {508, 4, kNothingChosen, 0},
                 {66, 4, kNothingChosen, 0},
                 // Below the top row and away from the exit button.
                 {100, 9, kNothingChosen, 0},
                 {320, 240, kNothingChosen, 0},
                 // The exit button reacts on rows 471..480, columns 575..630.
                 {575, 471, 0, 500},
                 {630, 479, 0, 500},
                 {600, 475, 0, 500},
                 {574, 475, kNothingChosen, 0},
                 {631, 475, kNothingChosen, 0},
                 {600, 470, kNothingChosen, 0},
                 // F8 Studio: face 484..560, hit on columns 485..555 and
                 // rows 471..480.
                 {485, 471, 7, 200},
                 {555, 479, 7, 200},
                 {520, 475, 7, 200},
                 {484, 475, kNothingChosen, 0},
                 {556, 475, kNothingChosen, 0},
                 {520, 470, kNothingChosen, 0},
             },
             "main");
}

TEST(ZoomMenuMouse, EachButtonAndTheDeadColumns) {
  walkClicks(zoomMenuOnce,
             {
                 {50, 4, 1, 200},
                 {150, 4, 2, 200},
                 {300, 4, 3, 200},
                 {400, 4, 4, 200},
                 {511, 8, 4, 200},
                 {1, 0, 1, 200},
                 {0, 4, kNothingChosen, 0},
                 {104, 4, kNothingChosen, 0},
                 {120, 4, kNothingChosen, 0},
                 {216, 4, kNothingChosen, 0},
                 {328, 4, kNothingChosen, 0},
                 {512, 4, kNothingChosen, 0},
                 {600, 4, kNothingChosen, 0},
                 {575, 471, 0, 500},
                 {630, 479, 0, 500},
             },
             "zoom");
}

TEST(MainMenuKeys, AKeyChoosesWithoutPressedLookOrDelay) {
  for (int key = 1; key <= 7; ++key) {
    const std::string script = "shot before\nkey F" + std::to_string(key) + "\nshot after\nkey F1";
    elapsedMs = -1;
    const ScenarioResult result = runScenario(script, mainMenuThenLook);
    EXPECT_EQ(result.exitCode, key - 1);
    EXPECT_EQ(elapsedMs, 0);
    EXPECT_FALSE(pointerVisible);
    const Shot& before = shotNamed(result, "before");
    const Shot& after = shotNamed(result, "after");
    EXPECT_EQ(before.image.pixels, after.image.pixels) << "F" << key << " changed the screen";
  }
}

TEST(MainMenuKeys, KeysWaitingBeforeTheMenuAreDiscarded) {
  const ScenarioResult result = runScenario("key F6", [] {
    pushExtendedKey(kScanF2);
    pushExtendedKey(kScanF7);
    return mainMenuOnce();
  });
  EXPECT_EQ(result.exitCode, 5);
}

TEST(MenuKeys, AnyOtherKeyIsDroppedAndTheBarGoesOnWatchingKeysAndClicks) {
  struct Row {
    int (*menu)();
    std::string script;
    int choice;
  };
  const Row rows[] = {
      // A click after a stray key chooses when it is made: the script ends
      // there, so a menu still waiting for a key would end with 3.
      {mainMenuOnce, "type a\nclick 450 4", 5},
      {mainMenuOnce, "key Enter\nkey Up\nclick 100 4", 2},
      {mainMenuOnce, "key F9\nkey F10\nclick 30 4", 1},
      {zoomMenuOnce, "key F8\nkey F9\nclick 50 4", 1},
      {mainMenuOnce, "type x\nclick 600 475", 0},
      {zoomMenuOnce, "type a\nclick 130 4", 2},
      {zoomMenuOnce, "key F6\nkey Left\nclick 50 4", 1},
      // Keys still choose after stray ones.
      {mainMenuOnce, "type a\nkey Enter\nkey F9\nkey F4", 3},
      {mainMenuOnce, "type a\nkey F8", 7},
      {zoomMenuOnce, "key Down\nkey F7\nkey F5", 4},
      // A click on no button after a stray key leaves the bar waiting.
      {mainMenuOnce, "type a\nclick 60 4\nkey F7", 6},
      {mainMenuOnce, "type a\nclick 60 4", kNothingChosen},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(row.script, row.menu);
    EXPECT_EQ(result.exitCode, row.choice) << row.script;
  }
}

TEST(MenuKeys, APressDecidesOverAKeyInTheSamePass) {
  // The key is already waiting when the poll delivers the click.
  const ScenarioResult main = runScenario("click 100 4\nahead-key F7", mainMenuOnce);
  EXPECT_EQ(main.exitCode, 2);
  const ScenarioResult zoom = runScenario("click 130 4\nahead-key F2", zoomMenuOnce);
  EXPECT_EQ(zoom.exitCode, 2);
  const ScenarioResult exit = runScenario("click 600 475\nahead-key F3", mainMenuOnce);
  EXPECT_EQ(exit.exitCode, 0);
  // A press on no button leaves the key's choice.
  const ScenarioResult key = runScenario("click 60 4\nahead-key F7", mainMenuOnce);
  EXPECT_EQ(key.exitCode, 6);
}

TEST(ZoomMenuKeys, F6AndF7DoNothing) {
  const KeyRow rows[] = {
      {"key F6\nkey F7\nkey F3", 2}, {"key F8\nkey F3", 2},      {"click 520 475\nkey F3", 2},
      {"key F7\nkey F5", 4},         {"key F6\nclick 130 4", 2}, {"key F7\nkey F1", 0},
  };
  for (const KeyRow& row : rows) {
    const ScenarioResult result = runScenario(row.script, zoomMenuOnce);
    EXPECT_EQ(result.exitCode, row.choice) << row.script;
  }
  const ScenarioResult waiting = runScenario("key F6\nkey F7", zoomMenuOnce);
  EXPECT_EQ(waiting.exitCode, kNothingChosen);
}

TEST(MenuLooks, PressedButtonShiftsTheFaceAndShadesTopAndLeft) {
  const ScenarioResult result = runScenario("click 100 4\nshot pressed\nkey F1", mainMenuThenLook);
  ASSERT_EQ(result.exitCode, 2);
  const Shot& shot = shotNamed(result, "pressed");
  // "F3 Coordinate": x1 = 72, x2 = x1 + 104 = 176.
  for (int y = 0; y <= 8; ++y) EXPECT_EQ(shotPixel(shot, 72, y), 0) << "left shadow " << y;
  for (int x = 72; x <= 180; ++x) EXPECT_EQ(shotPixel(shot, x, 0), 0) << "top shadow " << x;
  EXPECT_EQ(shotPixel(shot, 73, 1), 7);
  EXPECT_EQ(shotPixel(shot, 181, 1), 7);
  EXPECT_EQ(shotPixel(shot, 181, 9), 7);
  EXPECT_EQ(shotPixel(shot, 73, 9), 7);
  EXPECT_EQ(shotPixel(shot, 182, 5), 0);
  EXPECT_TRUE(textDrawn(shot, 75, 2, "F3 Coordinate", 0, 7));
  // The other buttons stay flat.
  EXPECT_EQ(shotPixel(shot, 0, 0), 7);
  EXPECT_EQ(shotPixel(shot, 192, 0), 7);
}

TEST(MenuLooks, PressedExit) {
  const ScenarioResult result =
      runScenario("click 600 479\nshot pressed\nkey F1", mainMenuThenLook);
  ASSERT_EQ(result.exitCode, 0);
  const Shot& shot = shotNamed(result, "pressed");
  for (int y = 471; y <= 479; ++y) EXPECT_EQ(shotPixel(shot, 573, y), 0) << y;
  for (int x = 573; x <= 630; ++x) EXPECT_EQ(shotPixel(shot, x, 471), 0) << x;
  EXPECT_EQ(shotPixel(shot, 574, 472), 7);
  EXPECT_EQ(shotPixel(shot, 631, 479), 7);
  EXPECT_EQ(shotPixel(shot, 632, 475), 0);
  EXPECT_TRUE(textDrawn(shot, 576, 472, "F1 Exit", 0, 7));
}

TEST(MenuLooks, ParameterButtonIsRaisedAgainAfterItsPress) {
  struct Row {
    int (*program)();
    std::string click;
    int choice;
    int x1, x2;
    const char* label;
  };
  const Row rows[] = {{mainMenuThenLook, "click 350 4", 4, 304, 400, "F5 Parametri"},
                      {zoomMenuThenLook, "click 250 4", 3, 232, 328, "F4 Parametri"}};
  for (const Row& row : rows) {
    elapsedMs = -1;
    const ScenarioResult result = runScenario(row.click + "\nshot raised\nkey F1", row.program);
    ASSERT_EQ(result.exitCode, row.choice) << row.label;
    EXPECT_EQ(elapsedMs, 200) << row.label;
    const Shot& shot = shotNamed(result, "raised");
    // Face back at (x1, 0)-(x2 + 4, 8), shadow on the right and bottom.
    EXPECT_EQ(shotPixel(shot, row.x1, 0), 7) << row.label;
    EXPECT_EQ(shotPixel(shot, row.x2 + 4, 8), 7) << row.label;
    for (int y = 1; y <= 9; ++y) EXPECT_EQ(shotPixel(shot, row.x2 + 5, y), 0) << row.label;
    for (int x = row.x1 + 1; x <= row.x2 + 5; ++x) {
      EXPECT_EQ(shotPixel(shot, x, 9), 0) << row.label << " bottom " << x;
    }
    EXPECT_TRUE(textDrawn(shot, row.x1 + 2, 1, row.label, 0, 7));
  }
}

TEST(MenuRedraw, NotAfterTheParameterChoiceOfTheSameMenu) {
  struct Row {
    int (*program)();
    std::string first;
    int choices;  // first * 10 + second
    bool redrawn;
  };
  const Row rows[] = {
      {twoMainMenus, "key F5", 40, false}, {twoMainMenus, "click 350 4", 40, false},
      {twoMainMenus, "key F3", 20, true},  {twoMainMenus, "key F2", 10, true},
      {twoZoomMenus, "key F4", 30, false}, {twoZoomMenus, "click 250 4", 30, false},
      {twoZoomMenus, "key F5", 40, true},  {twoZoomMenus, "key F2", 10, true},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(row.first + "\nshot second\nkey F1", row.program);
    EXPECT_EQ(result.exitCode, row.choices) << row.first;
    const Shot& shot = shotNamed(result, "second");
    EXPECT_EQ(shotPixel(shot, 10, 0), row.redrawn ? 7 : 0) << row.first;
  }
}

TEST(ShowStatus, WritesWhiteFromColumnOneAndCutsAt630) {
  const ScenarioResult result = runScenario("shot status\nkey F1", [] {
    startToolScreen();
    setColor(15);
    line(0, 0, 639, 0);
    line(0, 9, 639, 9);
    setViewport(1, 10, 635, 470, true);
    setColor(3);
    // Full blocks cover their whole cell, so the cut is visible.
    showStatus(std::string(90, '\xDB'));
    viewportAfter = getViewSettings();
    colorAfter = getColor();
    keyPressed();
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_EQ(viewportAfter.x1, 1);
  EXPECT_EQ(viewportAfter.y1, 10);
  EXPECT_EQ(viewportAfter.x2, 635);
  EXPECT_EQ(viewportAfter.y2, 470);
  EXPECT_TRUE(viewportAfter.clip);
  EXPECT_EQ(colorAfter, 15);
  const Shot& shot = shotNamed(result, "status");
  EXPECT_EQ(shotPixel(shot, 0, 0), 0) << "the row is cleared left of the text";
  EXPECT_EQ(shotPixel(shot, 1, 0), 15);
  EXPECT_EQ(shotPixel(shot, 630, 7), 15);
  EXPECT_EQ(shotPixel(shot, 631, 0), 15) << "the old line beyond the row";
  EXPECT_EQ(shotPixel(shot, 635, 4), 0) << "the text is cut at 630";
  EXPECT_EQ(shotPixel(shot, 100, 9), 0) << "row 9 is cleared";
  EXPECT_EQ(shotPixel(shot, 631, 9), 15);
}

TEST(ShowStatus, MessageText) {
  const ScenarioResult result = runScenario("shot status\nkey F1", [] {
    startToolScreen();
    showStatus(toCp437("Vuoi cambiare le condizioni è"));
    keyPressed();
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0);
  EXPECT_TRUE(textDrawn(shotNamed(result, "status"), 1, 0, "Vuoi cambiare le condizioni è"));
}

// The whole program, from the title screen to its main menu.

TEST(MainMenuProgram, FirstMenuDrawsItsBarAndF1Exits) {
  const ScenarioResult result = runScenario(startScript("sin(x)") + "shot menu\nkey F1");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Shot& menu = shotNamed(result, "menu");
  EXPECT_TRUE(textDrawn(menu, 2, 1, "F2 Zoom", 0, 7));
  EXPECT_TRUE(textDrawn(menu, 522, 1, "F7 Integrale", 0, 7));
  EXPECT_TRUE(textDrawn(menu, 575, 471, "F1 Exit", 0, 7));
}

TEST(MainMenuProgram, ClicksOnNoButtonThenTheExitButton) {
  for (const char* exitClick : {"click 575 471", "click 630 479"}) {
    const ScenarioResult result =
        runScenario(startScript("sin(x)") + "click 0 0\nclick 0 4\nclick 72 4\nclick 56 4\n" +
                    "click 60 4\nclick 400 4\nclick 574 475\nshot waiting\n" + exitClick);
    ASSERT_EQ(result.exitCode, 0) << exitClick << ": " << result.message;
    const Shot& waiting = shotNamed(result, "waiting");
    EXPECT_EQ(shotPixel(waiting, 72, 0), 7) << "no button was pressed";
    EXPECT_EQ(shotPixel(waiting, 0, 0), 7) << "no button was pressed";
    EXPECT_EQ(shotPixel(waiting, 304, 0), 7) << "no button was pressed";
  }
}

// Each button of each bar, clicked in the running program, starts its tool;
// the shot is taken when the tool first waits for input.
TEST(MenuProgram, EachButtonStartsItsTool) {
  const std::string zoomed = "click 30 4\nkey Enter\nkey Right\nkey Down\nkey Enter\nkey F3\n";
  struct Row {
    std::string clicks;
    const char* status;  // what the status row shows from (1, 0), or
    const char* row;     // a row of the text screen, when the tool uses it
    int boxRow;          // or 1 when the parameter box shows
  };
  const Row rows[] = {
      {"click 30 4\n", "Posiziona il vertice in alto a sinistra del rettangolo da ingrandire",
       nullptr, 0},
      {"click 100 4\n", "X(0.00),Y(0.00)", nullptr, 0},
      {"click 200 4\n", nullptr, "║ Introduci la funzione:", 0},
      {"click 350 4\n", nullptr, nullptr, 1},
      {"click 450 4\n", "Derivata: COS(X)", nullptr, 0},
      {"click 600 4\n", "Introduci il primo estremo di integrazione: ", nullptr, 0},
      // The zoomed view of (321, 250)-(325, 254) is centred on (0.1, -0.1).
      {zoomed + "click 50 4\n", "X(0.10),Y(-0.10)", nullptr, 0},
      {zoomed + "click 150 4\n", "Introduci il primo estremo di integrazione: ", nullptr, 0},
      {zoomed + "click 300 4\n", nullptr, nullptr, 1},
  };
  for (const Row& row : rows) {
    const ScenarioResult result = runScenario(startScript("sin(x)") + row.clicks + "shot tool\n");
    EXPECT_EQ(result.exitCode, 3) << row.clicks << result.message;
    const Shot& tool = shotNamed(result, "tool");
    if (row.status != nullptr) {
      EXPECT_TRUE(textDrawn(tool, 1, 0, row.status)) << row.clicks;
    }
    if (row.row != nullptr) {
      EXPECT_EQ(shotRow(tool, 5).rfind(row.row, 0), 0u) << row.clicks << shotRow(tool, 5);
    }
    if (row.boxRow == 1) {
      EXPECT_TRUE(textDrawn(tool, 5, 20, "╔═════════════════════╗", 15, 7)) << row.clicks;
    }
  }
}

TEST(MenuProgram, ZoomMenuExitsBackToTheMainMenu) {
  const std::string zoomed = "click 30 4\nkey Enter\nkey Right\nkey Down\nkey Enter\nkey F3\n";
  for (const char* click : {"click 400 4", "click 600 475", "click 575 479"}) {
    const ScenarioResult result =
        runScenario(startScript("sin(x)") + zoomed + click + "\nshot main\nkey F1\n");
    ASSERT_EQ(result.exitCode, 0) << click << ": " << result.message;
    EXPECT_TRUE(textDrawn(shotNamed(result, "main"), 2, 1, "F2 Zoom", 0, 7)) << click;
  }
}

TEST(MainMenuProgram, DerivativeUntilAKeyThatTheNextMenuDiscards) {
  // F3 would start the coordinate readout if the menu saw it; the readout
  // never ends with F1, so the run would end waiting instead of with 0.
  const ScenarioResult result =
      runScenario(startScript("sin(x)") + "key F6\nshot derivative\nkey F3\nshot next\nkey F1");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(textDrawn(shotNamed(result, "derivative"), 1, 0, "Derivata: COS(X)"));
  const Shot& next = shotNamed(result, "next");
  EXPECT_TRUE(textDrawn(next, 2, 1, "F2 Zoom", 0, 7));
}

TEST(MainMenuProgram, AClickAfterAStrayKeyChoosesAtOnceAndTheNextKeyGoesToTheNextMenu) {
  const ScenarioResult result =
      runScenario(startScript("sin(x)") +
                  "type a\nclick 450 4\nshot derivative\nkey Enter\nkey F3\nshot coordinates\n"
                  "key Enter\nkey F1");
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_TRUE(textDrawn(shotNamed(result, "derivative"), 1, 0, "Derivata: COS(X)"));
  // F3 at the next menu is "F3 Coordinate", not the click on "F6 Derivata".
  EXPECT_TRUE(textDrawn(shotNamed(result, "coordinates"), 1, 0, "X(0.00),Y(0.00)"));
}

TEST(MainMenuProgram, ParameterBoxLeavesTheBarForTheNextMenu) {
  for (const char* choose : {"key F5", "click 350 4"}) {
    const ScenarioResult result = runScenario(startScript("sin(x)") + "shot menu\n" + choose +
                                              "\nshot box\nkey F2\nshot after\nkey F1");
    ASSERT_EQ(result.exitCode, 0) << choose << ": " << result.message;
    const Shot& menu = shotNamed(result, "menu");
    const Shot& after = shotNamed(result, "after");
    EXPECT_TRUE(textDrawn(shotNamed(result, "box"), 2, 1, "F2 Zoom", 0, 7)) << choose;
    EXPECT_EQ(
        std::vector<std::uint8_t>(menu.image.pixels.begin(), menu.image.pixels.begin() + 10 * 640),
        std::vector<std::uint8_t>(after.image.pixels.begin(),
                                  after.image.pixels.begin() + 10 * 640))
        << choose << ": the bar is as it was";
  }
}

}  // namespace
