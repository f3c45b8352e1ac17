// Start-up: the title screen and the ends of the program when graphics cannot
// be started.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/function_entry.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/program_exit.h"
#include "tests/common/scenario.h"

namespace {

// clang-format off
const char* const kFailureBox[] = {
    "╔══════════════════════════════════════╗",
    "║ Errore Grafico: impossibile eseguire ║",
    "║ correttamente il programma.          ║",
    "║                                      ║",
    "╚══════════════════════════════════════╝",
};
// clang-format on

// Lit pixels of a shot inside the rectangle (x1, y1)-(x2, y2).
int litPixels(const Shot& shot, int x1, int y1, int x2, int y2) {
  int lit = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) lit += shotPixel(shot, x, y) != 0;
  return lit;
}

bool keysLeftAfterTitle = true;

int titleOnly() {
  startGraphics();
  makeCursorImage();
  showTitle();
  keysLeftAfterTitle = !keyQueueEmpty();
  return 0;
}

int titleWithKeyTypedBefore() {
  startGraphics();
  pushKey('q');
  showTitle();
  return 0;
}

int titleWithClickBefore() {
  startGraphics();
  recordLeftPress(300, 200);
  showTitle();
  return 0;
}

// The title, then the function entry: what the first key after the title
// becomes.
int titleThenEntry() {
  startGraphics();
  showTitle();
  enterFunction(plotState.expr);
  return 0;
}

std::string firstRowAtExit;

// The registration with its trial start; the first text row is kept as it
// was when the program ended.
int registerThenRecord() {
  firstRowAtExit.clear();
  try {
    registerLinkedGraphics();
  } catch (const ProgramExit&) {
    std::string row;
    for (int column = 1; column <= kTextColumns; ++column)
      row += static_cast<char>(textCell(column, 1).ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    firstRowAtExit = cp437ToUtf8(row);
    throw;
  }
  return 0;
}

void expectFailureBox(const Shot& shot) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shotRow(shot, 8 + i), std::string(19, ' ') + kFailureBox[i]) << "row " << 8 + i;
    // White on green: the background keeps only the three low bits of 10.
    EXPECT_EQ(shotAttr(shot, 20, 8 + i), 0x2F);
    EXPECT_EQ(shotAttr(shot, 59, 8 + i), 0x2F);
  }
  EXPECT_EQ(shotRow(shot, 1), "");
}

void expectFailureTone(const ScenarioResult& result) {
  ASSERT_EQ(result.tones.size(), 2u);
  EXPECT_EQ(result.tones[0].hz, 1000);
  EXPECT_EQ(result.tones[1].hz, 0);
  EXPECT_EQ(result.tones[1].atMs - result.tones[0].atMs, 500);
}

}  // namespace

TEST(Title, ShowsNameAndCreditAndWaitsForAKey) {
  const ScenarioResult result = runScenario("shot title\ntype q\nahead w\n", titleOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  const Shot& title = shotNamed(result, "title");
  // The name at (10, 50) and the credit line at (10, 100), both in the
  // stroked font at size 4; the credit fits on the screen.
  EXPECT_GT(litPixels(title, 10, 50, 320, 95), 100);
  EXPECT_GT(litPixels(title, 10, 100, 629, 150), 100);
  EXPECT_EQ(litPixels(title, 630, 0, 639, 479), 0);
  // The cross-hair drawn before the title is gone.
  EXPECT_EQ(litPixels(title, 310, 230, 330, 250), 0);
  // The key that ended the title, and the one typed with it, are taken away.
  EXPECT_FALSE(keysLeftAfterTitle);
}

TEST(Title, CreditLineFitsTheScreen) {
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  EXPECT_LT(10 + textWidth("GRAFELIO"), 630);
  const ScenarioResult result = runScenario("shot title\ntype q\n", titleOnly);
  const Shot& title = shotNamed(result, "title");
  int rightmost = -1;
  for (int y = 100; y < 160; ++y)
    for (int x = 0; x < 640; ++x)
      if (shotPixel(title, x, y) != 0 && x > rightmost) rightmost = x;
  EXPECT_GT(rightmost, 100);
  EXPECT_LT(rightmost, 630);
}

TEST(Title, KeyTypedBeforeTheTitleDoesNotEndIt) {
  const ScenarioResult result = runScenario("shot title\ntype z\n", titleWithKeyTypedBefore);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  // The shot is only taken when the title waits for input.
  EXPECT_EQ(result.shots.count("title"), 1u);
}

// A left click goes on to the function entry as a key does, and the key
// typed next is the entry's first character.
TEST(Title, AClickGoesOnToTheEntry) {
  for (const char* click : {"click 320 240", "click 0 0", "click 639 479"}) {
    SCOPED_TRACE(click);
    const ScenarioResult result = runScenario(
        std::string("shot title\n") + click + "\ntype x\nshot entry\nkey Enter\n", titleThenEntry);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(shotRow(shotNamed(result, "entry"), 6).rfind("║ x ", 0), 0u);
    EXPECT_EQ(plotState.expr, "X");
  }
}

TEST(Title, AClickMadeBeforeTheTitleDoesNotEndIt) {
  const ScenarioResult result = runScenario("shot title\ntype z\n", titleWithClickBefore);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(result.shots.count("title"), 1u);
}

TEST(Title, CursorImageIsTheSevenBySevenCross) {
  runScenario("type q\n", titleOnly);
  ASSERT_EQ(cursorImage.size, imageSize(317, 237, 323, 243));
  ASSERT_EQ(cursorImage.bytes.size(), cursorImage.size);
  // After the 4-byte header, one byte per pixel, row by row.
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const int expected = (x == 3 || y == 3) ? 15 : 0;
      EXPECT_EQ(cursorImage.bytes[4 + y * 7 + x], expected) << x << "," << y;
    }
  }
}

TEST(StartupFailure, TrialStartFailureEndsWithTheLibraryText) {
  const ScenarioResult result = runScenario("fail-graphics 1\n", registerThenRecord);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.graphicsStarts, 1);
  const std::string prefix = "Graphics init error: ";
  ASSERT_GT(firstRowAtExit.size(), prefix.size()) << firstRowAtExit;
  EXPECT_EQ(firstRowAtExit.substr(0, prefix.size()), prefix);
  // The whole program ends the same way, before anything else is shown.
  const ScenarioResult whole = runScenario("fail-graphics 1\n");
  EXPECT_EQ(whole.exitCode, 1);
  EXPECT_EQ(whole.graphicsStarts, 1);
}

TEST(StartupFailure, FailureBoxAtStartUp) {
  const ScenarioResult result = runScenario("fail-graphics 2\nshot box\nkey Enter\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.graphicsStarts, 2);
  expectFailureBox(shotNamed(result, "box"));
  expectFailureTone(result);
}

TEST(StartupFailure, FailureBoxAfterTheFirstFunctionLosesIt) {
  const ScenarioResult result =
      runScenario("type q\ntype x\nkey Enter\nfail-graphics 3\ntype n\nshot box\ntype k\n");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.graphicsStarts, 3);
  expectFailureBox(shotNamed(result, "box"));
  expectFailureTone(result);
}
