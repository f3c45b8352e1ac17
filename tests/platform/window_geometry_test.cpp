// The display-free pieces of the window and web backends: the letterbox, the
// start scale, the mapping of output points to screen pixels and back, the
// key repeat and the capture's file name.
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

std::string ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

TEST(Letterbox, LargestCentredFourByThree) {
  struct Case {
    int width, height;
    PictureRect expected;
  };
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1000, 600, {100, 0, 800, 600}},  // too wide: bars left and right
      {800, 900, {0, 150, 800, 600}},   // too tall: bars above and below
      {1001, 600, {100, 0, 800, 600}},  // the odd pixel goes to the right bar
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PictureRect r = letterbox(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(r.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(r.w, c.expected.w) << c.width << "x" << c.height;
    EXPECT_EQ(r.h, c.expected.h) << c.width << "x" << c.height;
  }
}

TEST(StartScale, LargestWholeMultipleThatFits) {
  struct Case {
    int width, height, scale;
  };
  const std::vector<Case> cases = {
      {1280, 1024, 2}, {1920, 1040, 2}, {2560, 1400, 2}, {2560, 1440, 3},
      {3840, 2160, 4}, {1279, 1024, 1}, {640, 480, 1},   {320, 200, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(PointerMapping, WindowPointsToScreenPixels) {
  const PictureRect picture{100, 0, 800, 600};  // 1000x600 window, scale 1.25
  struct Case {
    int x, y;
    bool inside;
    int screenX, screenY;
  };
  const std::vector<Case> cases = {
      {100, 0, true, 0, 0},    {899, 599, true, 639, 479}, {500, 300, true, 320, 240},
      {101, 1, true, 1, 1},    {102, 3, true, 2, 2},       {99, 300, false, 0, 0},
      {900, 300, false, 0, 0}, {500, -1, false, 0, 0},     {500, 600, false, 0, 0},
  };
  for (const Case& c : cases) {
    int sx = -1, sy = -1;
    ASSERT_EQ(windowToScreen(picture, c.x, c.y, sx, sy), c.inside) << c.x << "," << c.y;
    if (!c.inside) continue;
    EXPECT_EQ(sx, c.screenX) << c.x << "," << c.y;
    EXPECT_EQ(sy, c.screenY) << c.x << "," << c.y;
  }
}

TEST(PointerMapping, ScreenPixelsComeBackThroughTheWindow) {
  // At any scale of at least 1 a pixel placed by the program must read back
  // as the same pixel once the system pointer stands there.
  for (const PictureRect& picture : {PictureRect{0, 0, 640, 480}, PictureRect{0, 32, 1280, 960},
                                     PictureRect{100, 0, 800, 600}, PictureRect{7, 3, 1000, 750}}) {
    for (int y = 0; y < kScreenHeight; y += 7) {
      for (int x = 0; x < kScreenWidth; x += 5) {
        int wx = 0, wy = 0, sx = -1, sy = -1;
        screenToWindow(picture, x, y, wx, wy);
        ASSERT_TRUE(windowToScreen(picture, wx, wy, sx, sy));
        ASSERT_EQ(sx, x) << picture.w;
        ASSERT_EQ(sy, y) << picture.w;
      }
    }
  }
}

TEST(KeyRepeat, DelayThenIntervalAndOneRepeatForALatePoll) {
  const std::string left = ext(75);
  KeyRepeat repeat;
  startKeyRepeat(repeat, 80, left, 1000, 500);
  EXPECT_EQ(dueKeyRepeat(repeat, 1499, 100), "");
  EXPECT_EQ(dueKeyRepeat(repeat, 1500, 100), left);
  EXPECT_EQ(dueKeyRepeat(repeat, 1599, 100), "");
  EXPECT_EQ(dueKeyRepeat(repeat, 1600, 100), left);
  // A poll 1.2 s late gets one repeat, and the next comes an interval later.
  EXPECT_EQ(dueKeyRepeat(repeat, 2800, 100), left);
  EXPECT_EQ(dueKeyRepeat(repeat, 2800, 100), "");
  EXPECT_EQ(dueKeyRepeat(repeat, 2899, 100), "");
  EXPECT_EQ(dueKeyRepeat(repeat, 2900, 100), left);
}

TEST(KeyRepeat, OnlyTheHeldKeysReleaseStopsIt) {
  KeyRepeat repeat;
  startKeyRepeat(repeat, 4, "a", 0, 250);
  stopKeyRepeat(repeat, 5);
  EXPECT_EQ(dueKeyRepeat(repeat, 250, 33), "a");
  stopKeyRepeat(repeat, 4);
  EXPECT_EQ(dueKeyRepeat(repeat, 10000, 33), "");
  // A key whose press delivers nothing (a letter before its text came) has
  // nothing to repeat.
  startKeyRepeat(repeat, 6, "", 0, 250);
  EXPECT_EQ(dueKeyRepeat(repeat, 1000, 33), "");
}

TEST(CaptureName, DateAndTimeOfTheCapture) {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 0;
  time.tm_mday = 9;
  time.tm_hour = 4;
  time.tm_min = 5;
  time.tm_sec = 6;
  EXPECT_EQ(captureFileName(time), "grafelio-20260109-040506.png");
}

}  // namespace
