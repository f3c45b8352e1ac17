// The five mouse operations over the driver: what each one asks of it and
// what a press read reports.
#include "ui/mouse.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "tests/common/scenario.h"

namespace {

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetMouseDriver();
    mouseRegs = MouseRegs{};
  }
  void TearDown() override { resetMouseDriver(); }
};

TEST_F(MouseTest, ResetClearsTheRecordedPress) {
  recordLeftPress(200, 300);
  mouseReset();
  int x = -1, y = -1;
  mouseReadPress(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(MouseTest, ThePressPositionStaysUntilTheNextPress) {
  mouseReset();
  recordLeftPress(120, 7);
  mouseSetPos(500, 400);  // the pointer moves away; the press stays
  int x = -1, y = -1;
  mouseReadPress(x, y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 7);
  mouseReadPress(x, y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 7);
  recordLeftPress(639, 479);
  mouseReadPress(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(MouseTest, ThePressReadAsksForTheLeftButton) {
  mouseReset();
  recordLeftPress(33, 44);
  mouseRegs.bx = 1;  // left over from an earlier call
  int x = -1, y = -1;
  mouseReadPress(x, y);
  EXPECT_EQ(x, 33);
  EXPECT_EQ(y, 44);
}

TEST_F(MouseTest, ShowHideAndSetPosition) {
  mouseReset();
  EXPECT_FALSE(mousePointerVisible());
  mouseShow();
  EXPECT_TRUE(mousePointerVisible());
  mouseSetPos(320, 240);
  int x = -1, y = -1;
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  EXPECT_EQ(mouseRegs.cx, 320);
  EXPECT_EQ(mouseRegs.dx, 240);
  mouseHide();
  EXPECT_FALSE(mousePointerVisible());
  // Hiding sets only AX: the position words keep what set position left.
  EXPECT_EQ(mouseRegs.cx, 320);
  EXPECT_EQ(mouseRegs.dx, 240);
}

// Run headless, so that the presses come from a script as a user makes them.
TEST(MouseScript, ARightPressIsNeverReported) {
  static int x = -1, y = -1;
  const ScenarioResult result = runScenario("click 10 20\nrclick 300 200\nkey Enter", [] {
    mouseReset();
    while (!keyPressed()) {
    }
    mouseReadPress(x, y);
    return 0;
  });
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

}  // namespace
