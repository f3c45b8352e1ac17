// The framebuffer primitives: exact pixels, clipping at the viewport and the
// screen, images with XOR, and text in both fonts.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/platform.h"

namespace {

using Pixel = std::pair<int, int>;

// The primitives draw through free functions on shared state: one framebuffer, one viewport, one
// set of colours and one text style. Resetting before each test keeps a viewport or colour set by
// one from reaching the next. Tests that compare several drawings call resetPlatform again between
// them.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetPlatform(); }
};

// Takes screen coordinates, not viewport ones, so a test can see where a primitive really landed.
// Rows follow one another in the framebuffer: (5, 6) is at index 6 * 640 + 5 = 3845. There is no
// range check, so the caller must stay within 0..639 and 0..479.
int screenPixel(int x, int y) {
  return framebuffer()[y * kScreenWidth + x];
}

// Every pixel of the screen that is not colour 0.
std::set<Pixel> litPixels() {
  std::set<Pixel> lit;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (screenPixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

// Both corners belong to the rectangle: (10, 20, 13, 22) gives 4 columns by 3 rows, 12 pixels. The
// corners must come in ascending order, or the loops do not run and the set is empty.
std::set<Pixel> rectPixels(int x1, int y1, int x2, int y2) {
  std::set<Pixel> pixels;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) pixels.insert({x, y});
  return pixels;
}

TEST_F(GraphicsTest, BarFillsCornersIncludedInTheFillColourWithoutOutline) {
  // The drawing colour differs from the fill colour so that an outline drawn by bar would show up
  // as pixels of colour 2 in the loop below.
  setColor(2);
  setFillStyleSolid(4);
  bar(10, 20, 13, 22);
  EXPECT_EQ(litPixels(), rectPixels(10, 20, 13, 22));
  for (const auto& [x, y] : rectPixels(10, 20, 13, 22)) EXPECT_EQ(screenPixel(x, y), 4);
}

TEST_F(GraphicsTest, BarAndRectangleTakeTheirCornersInEitherOrder) {
  bar(13, 22, 10, 20);
  const std::set<Pixel> swapped = litPixels();
  resetPlatform();
  bar(10, 20, 13, 22);
  EXPECT_EQ(litPixels(), swapped);

  resetPlatform();
  rectangle(30, 40, 20, 35);
  const std::set<Pixel> swappedOutline = litPixels();
  resetPlatform();
  rectangle(20, 35, 30, 40);
  EXPECT_EQ(litPixels(), swappedOutline);
}

TEST_F(GraphicsTest, RectangleIsAOnePixelOutline) {
  setColor(9);
  rectangle(5, 6, 9, 10);
  // Taking the 3 by 3 inside out of the 5 by 5 square leaves the 16 pixels of the border.
  // Comparing whole sets also catches a filled inside or a stray pixel elsewhere.
  std::set<Pixel> outline = rectPixels(5, 6, 9, 10);
  for (const Pixel& inner : rectPixels(6, 7, 8, 9)) outline.erase(inner);
  EXPECT_EQ(litPixels(), outline);
  EXPECT_EQ(screenPixel(5, 6), 9);
  EXPECT_EQ(screenPixel(9, 10), 9);
}

TEST_F(GraphicsTest, LinesIncludeBothEndsAndOnePixelPerStepOfTheLongerAxis) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // A single point, level and upright lines, shallow and steep slopes, lines running left or up,
  // and an exact 45 degree diagonal. Some ends touch the last column or row, 639 and 479.
  const Case cases[] = {
      {10, 10, 10, 10}, {0, 5, 639, 5},   {7, 0, 7, 479},       {10, 10, 20, 13}, {20, 13, 10, 10},
      {50, 50, 40, 90}, {0, 479, 639, 0}, {100, 100, 103, 200}, {300, 10, 0, 11}, {5, 400, 400, 5},
  };
  for (const Case& c : cases) {
    resetPlatform();
    line(c.x1, c.y1, c.x2, c.y2);
    const std::set<Pixel> lit = litPixels();
    // One pixel per step plus the starting one: from (10, 10) to (20, 13) the longer axis takes 10
    // steps, so 11 pixels are lit. A single point takes 0 steps and lights 1.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(steps + 1));
    EXPECT_TRUE(lit.count({c.x1, c.y1}));
    EXPECT_TRUE(lit.count({c.x2, c.y2}));
    // Each pixel lies within half a pixel of the ideal line, measured along
    // the shorter axis.
    for (const auto& [x, y] : lit) {
      // A single point has both differences 0 and comes into this branch, where the test for equal
      // x avoids dividing 0 by 0. In the other branch the y difference is the larger one, so it
      // cannot be 0.
      if (std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1)) {
        const double ideal =
            c.x1 == c.x2 ? c.y1 : c.y1 + double(x - c.x1) * (c.y2 - c.y1) / (c.x2 - c.x1);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else {
        const double ideal = c.x1 + double(y - c.y1) * (c.x2 - c.x1) / (c.y2 - c.y1);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
    // The same pixels whichever end comes first.
    resetPlatform();
    // The tolerance of 0.5 accepts either neighbour at an exact tie, but both directions must pick
    // the same one. On the line from (300, 10) to (0, 11) the ideal y at x = 150 is 10.5, so rows
    // 10 and 11 would both pass the check above.
    line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(litPixels(), lit);
  }
}

TEST_F(GraphicsTest, CoordinatesAreRelativeToTheViewport) {
  setViewport(100, 50, 199, 149, true);
  putPixel(0, 0, 3);
  EXPECT_EQ(screenPixel(100, 50), 3);
  EXPECT_EQ(getPixel(0, 0), 3);
  line(1, 2, 4, 2);
  EXPECT_EQ(litPixels(), (std::set<Pixel>{{100, 50}, {101, 52}, {102, 52}, {103, 52}, {104, 52}}));
}

TEST_F(GraphicsTest, ClippingStopsEveryPrimitiveAtTheViewportEdges) {
  setViewport(100, 50, 199, 149, true);
  const std::set<Pixel> viewport = rectPixels(100, 50, 199, 149);
  // Looks at everything drawn since the last reset, so each call also checks the primitives before
  // it. A stray pixel is reported with its screen position.
  const auto insideOnly = [&] {
    for (const Pixel& p : litPixels()) EXPECT_TRUE(viewport.count(p)) << p.first << "," << p.second;
  };
  line(-50, 10, 500, 10);
  EXPECT_EQ(litPixels(), rectPixels(100, 60, 199, 60));
  resetPlatform();
  setViewport(100, 50, 199, 149, true);
  bar(-10, -10, 5, 5);
  EXPECT_EQ(litPixels(), rectPixels(100, 50, 105, 55));
  // The viewport covers 0..99 in its own coordinates, so this outline runs one pixel outside it on
  // all four sides, at screen columns 99 and 200 and rows 49 and 150. None of it may appear.
  rectangle(-1, -1, 100, 100);
  insideOnly();
  putPixel(-1, 0, 15);
  putPixel(100, 0, 15);
  putPixel(0, 100, 15);
  insideOnly();
  // Only the first 4 columns and 4 rows of the first letter fit, because the viewport ends at 99.
  // The second letter begins at 104, wholly outside.
  outTextXY(96, 96, "WW");
  insideOnly();
  line(-300, -300, 300, 300);
  insideOnly();
  EXPECT_EQ(screenPixel(199, 149), 15);  // the diagonal reaches the far corner
}

TEST_F(GraphicsTest, WithoutClippingDrawingStillStopsAtTheScreen) {
  setViewport(100, 50, 199, 149, false);
  // With clipping off, negative coordinates reach the screen left of and above the viewport: 100 -
  // 5 = 95 and 50 - 5 = 45.
  putPixel(-5, -5, 6);
  EXPECT_EQ(screenPixel(95, 45), 6);
  line(-1000, 0, 10000, 0);
  EXPECT_EQ(screenPixel(0, 50), 15);
  EXPECT_EQ(screenPixel(639, 50), 15);
  bar(-1000, 400, 1000, 1000);  // screen rows 450..479
  EXPECT_EQ(screenPixel(0, 479), 15);
  EXPECT_EQ(screenPixel(639, 450), 15);
  EXPECT_EQ(screenPixel(320, 449), 0);
}

TEST_F(GraphicsTest, HugeCoordinatesAreClippedArithmetically) {
  line(0, 1500000, 639, 1500000);
  // The distance between these ends is 4000000000, more than an int holds, so the clipping cannot
  // take the difference in plain int arithmetic. Walking the line pixel by pixel would also take
  // billions of steps.
  line(-2000000000, -5, 2000000000, -5);
  EXPECT_TRUE(litPixels().empty());
  line(320, -2000000000, 320, 2000000000);
  EXPECT_EQ(litPixels(), rectPixels(320, 0, 320, 479));
  resetPlatform();
  // Both axes run over the full int range with equal coordinates, so the line passes exactly
  // through (0, 0) at 45 degrees. It leaves the screen at the bottom after 480 pixels, the height
  // being the shorter side.
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  std::set<Pixel> diagonal;
  for (int i = 0; i < kScreenHeight; ++i) diagonal.insert({i, i});
  EXPECT_EQ(litPixels(), diagonal);
  resetPlatform();
  setViewport(1, 10, 635, 470, true);
  // The origin (1, 10) moves column 100 to 101 and row 240 to 250, and the clipping ends the line
  // at the viewport's top, screen row 10.
  line(100, 240, 100, -1500000);  // a shading line of a value far above the view
  EXPECT_EQ(litPixels(), rectPixels(101, 10, 101, 250));
}

TEST_F(GraphicsTest, ClippingCutsALineWithoutMovingItsPixels) {
  const int ends[][4] = {{-40, 7, 700, 300}, {10, 500, 600, -90}, {3, 3, 500, 470}};
  for (const auto& e : ends) {
    resetPlatform();
    line(e[0], e[1], e[2], e[3]);
    std::set<Pixel> expected;
    // The expected pixels come from the line drawn over the full screen, keeping those within the
    // window. A clipping that restarted the line from a rounded cut point could change the slope
    // and move pixels by one.
    for (const Pixel& p : litPixels())
      if (p.first >= 200 && p.first <= 400 && p.second >= 100 && p.second <= 300)
        expected.insert(p);
    // Without this check a line that missed the window would compare two empty sets and prove
    // nothing.
    ASSERT_FALSE(expected.empty());
    resetPlatform();
    setViewport(200, 100, 400, 300, true);
    // The window's origin is subtracted so that the line has the same ends on the screen as in the
    // first drawing.
    line(e[0] - 200, e[1] - 100, e[2] - 200, e[3] - 100);
    EXPECT_EQ(litPixels(), expected);
  }
}

TEST_F(GraphicsTest, GetPixelReadsTheScreenUnclippedAndZeroOutsideIt) {
  putPixel(50, 50, 12);
  setViewport(100, 100, 199, 149, true);
  // The origin (100, 100) is added but the viewport's edges do not limit the read: (-50, -50) is
  // screen (50, 50). The next two fall at column -1 and row 500, off the screen, and give 0.
  EXPECT_EQ(getPixel(-50, -50), 12);
  EXPECT_EQ(getPixel(-101, 0), 0);
  EXPECT_EQ(getPixel(0, 400), 0);
  // Adding the origin to INT_MAX does not fit an int, yet the answer must still be 0 rather than a
  // read from a wrapped index.
  EXPECT_EQ(getPixel(INT_MAX, INT_MIN), 0);
}

TEST_F(GraphicsTest, ColoursAreTakenModulo16) {
  setColor(17);
  EXPECT_EQ(getColor(), 1);
  putPixel(0, 0, 31);
  EXPECT_EQ(getPixel(0, 0), 15);
}

TEST_F(GraphicsTest, ImageSizeAndHeader) {
  // Both corners count, so 317..323 and 237..243 make 7 by 7 pixels at one byte each, after a
  // header of 4 bytes: 53 in all. The order of the corners does not matter.
  EXPECT_EQ(imageSize(317, 237, 323, 243), 4u + 7 * 7);
  EXPECT_EQ(imageSize(323, 243, 317, 237), 4u + 7 * 7);
  // A width of 70001 is more than the header's two width bytes can hold, and the size answered for
  // it is 0.
  EXPECT_EQ(imageSize(0, 0, 70000, 0), 0u);
  std::vector<std::uint8_t> buffer(imageSize(0, 0, 299, 1));
  getImage(0, 0, 299, 1, buffer.data());
  // Width and height are stored low byte first. The width 300 is above 255 so that both bytes
  // matter: 44 + 1 * 256.
  EXPECT_EQ(buffer[0] | (buffer[1] << 8), 300);
  EXPECT_EQ(buffer[2] | (buffer[3] << 8), 2);
}

TEST_F(GraphicsTest, AnImagePutTwiceWithXorLeavesTheScreenAsItWas) {
  // A cross saved from the screen, as a cross-hair is.
  line(317, 240, 323, 240);
  line(320, 237, 320, 243);
  std::vector<std::uint8_t> cross(imageSize(317, 237, 323, 243));
  getImage(317, 237, 323, 243, cross.data());
  clearDevice();
  setFillStyleSolid(5);
  bar(0, 0, 639, 479);
  bar(0, 0, 9, 9);
  line(0, 3, 9, 3);  // the curve under the cross-hair
  std::vector<std::uint8_t> before(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight);
  // The 7 by 7 image has its centre at (3, 3), so putting it at (1, 0) lays the centre on (4, 3),
  // over the curve. Its corner pixels are 0, and XOR with 0 leaves the background 5 as it is at
  // (1, 0).
  putImage(1, 0, cross.data(), PutMode::Xor);
  EXPECT_EQ(screenPixel(4, 3), 15 ^ 15);  // the cross's centre over the curve
  EXPECT_EQ(screenPixel(4, 0), 5 ^ 15);
  EXPECT_EQ(screenPixel(1, 0), 5);
  putImage(1, 0, cross.data(), PutMode::Xor);
  EXPECT_EQ(std::vector<std::uint8_t>(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight),
            before);
}

TEST_F(GraphicsTest, PutImageCopiesAndClips) {
  setFillStyleSolid(9);
  bar(0, 0, 3, 2);
  std::vector<std::uint8_t> block(imageSize(0, 0, 3, 2));
  getImage(0, 0, 3, 2, block.data());
  clearDevice();
  putImage(10, 20, block.data(), PutMode::Copy);
  EXPECT_EQ(litPixels(), rectPixels(10, 20, 13, 22));
  clearDevice();
  // The 4 by 3 block would reach column 640 and row 480. Three columns and two rows are left.
  putImage(637, 478, block.data(), PutMode::Copy);  // cut by the screen
  EXPECT_EQ(litPixels(), rectPixels(637, 478, 639, 479));
  clearDevice();
  setViewport(100, 100, 199, 149, true);
  // Two columns and one row fall outside, so the visible part starts inside the image. All pixels
  // have one colour here, so the test checks the shape that remains.
  putImage(-2, -1, block.data(), PutMode::Copy);  // cut by the viewport's top left
  EXPECT_EQ(litPixels(), rectPixels(100, 100, 101, 101));
  clearDevice();
  // The viewport is still in force after clearDevice: (98, 48) lands on screen (198, 148), and two
  // columns and two rows fit.
  putImage(98, 48, block.data(), PutMode::Copy);  // and by its bottom right
  EXPECT_EQ(litPixels(), rectPixels(198, 148, 199, 149));
  clearDevice();
  putImage(0, 60, block.data(), PutMode::Copy);  // wholly below it
  EXPECT_TRUE(litPixels().empty());
}

TEST_F(GraphicsTest, DefaultFontDrawsOnlyTheGlyphPixelsInTheDrawingColour) {
  setFillStyleSolid(3);
  bar(0, 0, 639, 479);
  setColor(14);
  outTextXY(10, 20, "Ab");
  for (int i = 0; i < 2; ++i) {
    // Each glyph is 8 bytes, one per row, with the leftmost pixel in the highest bit. Clear bits
    // must leave the background 3 showing, since the text is drawn without a background of its
    // own.
    const std::uint8_t* rows = glyph8x8(static_cast<std::uint8_t>("Ab"[i]));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(screenPixel(10 + 8 * i + x, 20 + y), (rows[y] & (0x80 >> x)) ? 14 : 3)
            << "char " << i << " at " << x << "," << y;
  }
  // The two characters cover columns 10..25 and rows 20..27. These two pixels lie just left and
  // just right of that box.
  EXPECT_EQ(screenPixel(9, 20), 3);
  EXPECT_EQ(screenPixel(26, 27), 3);
  // Writing the same text in colour 0 removes it and nothing else.
  setColor(0);
  outTextXY(10, 20, "Ab");
  for (int y = 20; y < 28; ++y)
    for (int x = 10; x < 26; ++x) EXPECT_NE(screenPixel(x, y), 14);
}

TEST_F(GraphicsTest, DefaultFontAtSizeTwoDoublesEachPixel) {
  setTextStyle(TextFont::Default, TextDirection::Horizontal, 2);
  outTextXY(0, 0, "H");
  const std::uint8_t* rows = glyph8x8('H');
  // Each glyph pixel becomes a 2 by 2 square, so halving the screen position finds its bit: screen
  // (5, 3) shows column 2 of glyph row 1.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(screenPixel(x, y), (rows[y / 2] & (0x80 >> (x / 2))) ? 15 : 0) << x << "," << y;
  EXPECT_EQ(textWidth("abc"), 48);
  EXPECT_EQ(textHeight("abc"), 16);
}

TEST_F(GraphicsTest, VerticalTextReadsUpwardsFromTheBottomOfItsBox) {
  setTextStyle(TextFont::Default, TextDirection::Vertical, 1);
  outTextXY(100, 100, "L");
  const std::uint8_t* rows = glyph8x8('L');
  // Turned a quarter left: glyph row r is screen column 100 + r, glyph
  // column c is screen row 107 - c.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(screenPixel(100 + r, 107 - c), (rows[r] & (0x80 >> c)) ? 15 : 0);
}

TEST_F(GraphicsTest, TextWidthIsEightPixelsPerCharacterInTheDefaultFont) {
  EXPECT_EQ(textWidth(""), 0);
  EXPECT_EQ(textWidth("F1 Exit"), 56);
  EXPECT_EQ(textWidth("F5 funzione Originale"), 168);
  EXPECT_EQ(textHeight("x"), 8);
}

TEST_F(GraphicsTest, TriplexTextStaysInItsBoxAndMeasuresItsAdvances) {
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  // The width of a text is the sum of its glyphs' advances, right minus left, in font units. Size
  // 4 scales them by 1.5 and size 2 by 0.75, and the total is rounded once, so rounding errors do
  // not add up letter by letter.
  int units = 0;
  for (char ch : std::string("GRAFELIO")) {
    const StrokeGlyph& glyph = triplexGlyph(static_cast<std::uint8_t>(ch));
    units += glyph.right - glyph.left;
  }
  EXPECT_EQ(textWidth("GRAFELIO"), static_cast<int>(std::lround(units * 1.5)));
  EXPECT_EQ(textHeight("GRAFELIO"), 48);
  outTextXY(10, 50, "GRAFELIO");
  const std::set<Pixel> lit = litPixels();
  ASSERT_FALSE(lit.empty());
  for (const auto& [x, y] : lit) {
    EXPECT_GE(x, 10);
    EXPECT_LE(x, 10 + textWidth("GRAFELIO"));
    EXPECT_GE(y, 50);
    EXPECT_LT(y, 50 + 48);
  }
  // Capitals stand about 30 pixels tall at size 4.
  int top = INT_MAX, bottom = INT_MIN;
  // The extremes start reversed, so the first pixel sets both of them. The set was checked above
  // not to be empty, so they hold real rows here.
  for (const auto& p : lit) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
  EXPECT_NEAR(bottom - top + 1, 32, 4);
  // Size 2 is half as large.
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 2);
  EXPECT_EQ(textHeight("G"), 24);
  EXPECT_NEAR(textWidth("GRAFELIO"), units * 0.75, 1);
  // The space draws nothing.
  clearDevice();
  outTextXY(10, 50, "   ");
  EXPECT_TRUE(litPixels().empty());
}

TEST_F(GraphicsTest, DefaultsRestoreViewportColoursAndFont) {
  setViewport(10, 10, 20, 20, false);
  setColor(3);
  setFillStyleSolid(4);
  setTextStyle(TextFont::Triplex, TextDirection::Vertical, 4);
  graphDefaults();
  const ViewportSettings v = getViewSettings();
  EXPECT_EQ(v.x1, 0);
  EXPECT_EQ(v.y1, 0);
  EXPECT_EQ(v.x2, 639);
  EXPECT_EQ(v.y2, 479);
  EXPECT_TRUE(v.clip);
  EXPECT_EQ(getColor(), 15);
  // Two characters of 8 pixels show that the default font is back at size 1. The bar of a single
  // pixel below shows the fill colour in the same way.
  EXPECT_EQ(textWidth("ab"), 16);
  bar(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(0, 0), 15);
  EXPECT_EQ(getMaxX(), 639);
  EXPECT_EQ(getMaxY(), 479);
}

TEST_F(GraphicsTest, AViewportOffTheScreenIsRefusedAndReported) {
  // Each of the three is refused for a different reason: the bottom lies above the top, the left
  // edge is off the screen, and 640 is one past the last column. The viewport in force stays as it
  // was.
  setViewport(0, 10, 630, 9, true);
  setViewport(-1, 0, 10, 10, true);
  setViewport(0, 0, 640, 10, true);
  EXPECT_EQ(getViewSettings().x2, 639);
  // Reading the result also clears it, so the second call answers kGraphOk. A caller that needs
  // the value twice has to keep it.
  EXPECT_EQ(graphResult(), kGraphError);
  EXPECT_EQ(graphResult(), kGraphOk);
  EXPECT_FALSE(graphErrorMsg(kGraphError).empty());
}

TEST_F(GraphicsTest, AViewportSaverSetsItsViewportAgainOnEveryWayOut) {
  setViewport(3, 20, 600, 470, false);
  auto changeAndLeave = [](bool early) {
    // The saver takes the viewport when it is built and sets it again when it is destroyed, which
    // covers the early return as well as the normal end. It needs a name: an unnamed temporary
    // would be destroyed at the end of this line, before the changes below.
    const ViewportSaver saved;
    setViewport(0, 0, 100, 50, true);
    if (early) return;
    setViewport(10, 10, 20, 20, true);
  };
  for (bool early : {true, false}) {
    changeAndLeave(early);
    const ViewportSettings now = getViewSettings();
    EXPECT_EQ(now.x1, 3) << early;
    EXPECT_EQ(now.y1, 20) << early;
    EXPECT_EQ(now.x2, 600) << early;
    EXPECT_EQ(now.y2, 470) << early;
    EXPECT_FALSE(now.clip) << early;
  }
}

TEST_F(GraphicsTest, ClearViewportBlanksOnlyTheViewport) {
  setFillStyleSolid(2);
  bar(0, 0, 639, 479);
  setViewport(0, 0, 630, 9, false);
  // The viewport is filled with colour 0, not with the fill colour 2 still set. Column 631 and row
  // 10 are the first ones outside and keep their 2.
  clearViewport();
  EXPECT_EQ(screenPixel(0, 0), 0);
  EXPECT_EQ(screenPixel(630, 9), 0);
  EXPECT_EQ(screenPixel(631, 9), 2);
  EXPECT_EQ(screenPixel(0, 10), 2);
}

TEST_F(GraphicsTest, StartingGraphicsClearsTheScreenAndSetsTheDefaults) {
  setFillStyleSolid(2);
  bar(0, 0, 639, 479);
  setColor(4);
  initGraph("");
  EXPECT_EQ(graphResult(), kGraphOk);
  EXPECT_TRUE(graphicsActive());
  EXPECT_EQ(screenMode(), ScreenMode::Graphics);
  EXPECT_TRUE(litPixels().empty());
  EXPECT_EQ(getColor(), 15);
  EXPECT_EQ(graphErrorMsg(kGraphOk), "No error");
}

TEST_F(GraphicsTest, ClosingGraphicsBringsBackABlankTextScreenAndKeepsTheTextColours) {
  textColor(14);
  textBackground(1);
  gotoXY(5, 5);
  writeText("x");
  initGraph("");
  closeGraph();
  EXPECT_FALSE(graphicsActive());
  EXPECT_EQ(screenMode(), ScreenMode::Text);
  EXPECT_EQ(textCell(5, 5).ch, ' ');
  // The text screen comes back in the plain attribute 0x07, while the attribute for new text is
  // still yellow on blue: 1 * 16 + 14 = 0x1E. The blanking therefore does not use the current
  // colours.
  EXPECT_EQ(textCell(5, 5).attr, 0x07);
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 1);
  EXPECT_EQ(textAttr(), 0x1E);
  initGraph("");
  restoreCrtMode();
  EXPECT_EQ(screenMode(), ScreenMode::Text);
}

// Each registration answers its own driver or font number and changes
// nothing on the screens; graphics then start with the program's search
// path, a folder that does not exist, and the Triplex font draws: nothing is
// read from a file.
TEST_F(GraphicsTest, RegistrationsAnswerTheirNumbersAndGraphicsStartWithoutFiles) {
  gotoXY(3, 2);
  writeText("R");
  // A set drops duplicates, so its size equals the number of registrations only if the numbers all
  // differ. Drivers and fonts are counted apart, so a driver and a font may share a number.
  std::set<int> drivers, fonts;
  for (LinkedDriver d : {LinkedDriver::Cga, LinkedDriver::EgaVga, LinkedDriver::Herc,
                         LinkedDriver::Att, LinkedDriver::Pc3270}) {
    const int number = registerLinkedDriver(d);
    EXPECT_GE(number, 0);
    drivers.insert(number);
  }
  for (LinkedFont f :
       {LinkedFont::Gothic, LinkedFont::SansSerif, LinkedFont::Small, LinkedFont::Triplex}) {
    const int number = registerLinkedFont(f);
    EXPECT_GE(number, 0);
    fonts.insert(number);
  }
  EXPECT_EQ(drivers.size(), 5u);
  EXPECT_EQ(fonts.size(), 4u);
  EXPECT_EQ(graphResult(), kGraphOk);
  EXPECT_FALSE(graphicsActive());
  EXPECT_EQ(screenMode(), ScreenMode::Text);
  EXPECT_EQ(textCell(3, 2).ch, 'R');
  // Writing one character at column 3 moved the cursor to 4, and the registrations have not moved
  // it since.
  EXPECT_EQ(whereX(), 4);

  initGraph("a:\\program");
  EXPECT_EQ(graphResult(), kGraphOk);
  EXPECT_TRUE(graphicsActive());
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  EXPECT_EQ(graphResult(), kGraphOk);
  outTextXY(10, 50, "G");
  EXPECT_FALSE(litPixels().empty());
}

}  // namespace
