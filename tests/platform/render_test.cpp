// What the screen shows: the text screen in 8x16 cells with blinking, the
// overlays, PNG files, and the shots a headless script takes.
#include "platform/render.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"

namespace {

// Draws through the platform's text and graphics calls, renders the result to an IndexedImage and
// compares pixels by palette index. The PNG tests write such images with writePng, mostly read
// them back with readPng, and swap in failing or interrupted writers to see what remains in the
// folder. The shot tests run twoScreens on a HeadlessBackend whose script alternates shots and
// keys, then inspect the shots in memory or on disk. Screen, cursor and mouse state is global to
// the platform, so each test starts from resetPlatform, and the order of drawing calls within a
// test matters.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetPlatform();
    // The test's name is part of the path, so tests running side by side in separate processes do
    // not delete each other's files.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("grafelio-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left. The folder is not created here: tests that need it
    // make it themselves, and others rely on its absence.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

int imagePixel(const IndexedImage& image, int x, int y) {
  // Pixels lie row by row, so (3, 2) in a 640 wide image is entry 2 * 640 + 3 = 1283. at() throws
  // beyond the buffer, but an x past the right edge would read from the next row.
  return image.pixels.at(static_cast<std::size_t>(y) * image.width + x);
}

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(RenderTest, ThePaletteIsTheStandardSixteenColours) {
  struct Case {
    int index;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {0, 0, 0}},           {1, {0, 0, 0xAA}},        {6, {0xAA, 0x55, 0}},
      {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},  {10, {0x55, 0xFF, 0x55}},
      {12, {0xFF, 0x55, 0x55}}, {14, {0xFF, 0xFF, 0x55}}, {15, {0xFF, 0xFF, 0xFF}}};
  for (const Case& c : cases) {
    EXPECT_EQ(palette()[c.index].r, c.rgb.r) << c.index;
    EXPECT_EQ(palette()[c.index].g, c.rgb.g) << c.index;
    EXPECT_EQ(palette()[c.index].b, c.rgb.b) << c.index;
  }
}

TEST_F(RenderTest, IndexedPixelsBecomeOpaqueRgbaOfTheirColour) {
  // Index 0x1C is not a colour: only its low four bits (12) count.
  const std::uint8_t indexed[] = {0, 1, 14, 15, 0x1C};
  // Five pixels need 20 bytes. The 21st is a guard that must still hold 7 afterwards, which shows
  // that the conversion stops at the count it was given.
  std::uint8_t rgba[4 * 5 + 1];
  std::fill(std::begin(rgba), std::end(rgba), std::uint8_t{7});
  indexedToRgba(indexed, 5, rgba);
  const std::uint8_t expected[4 * 5 + 1] = {0,    0,    0,    255,  0,    0,    0xAA,
                                            255,  0xFF, 0xFF, 0x55, 255,  0xFF, 0xFF,
                                            0xFF, 255,  0xFF, 0x55, 0x55, 255,  7};
  for (std::size_t i = 0; i < sizeof rgba; ++i) EXPECT_EQ(rgba[i], expected[i]) << i;
}

TEST_F(RenderTest, TextCellsAreDrawnFromThe8x16GlyphsInTheirColours) {
  // Cells count from 1, so column 3, row 2 starts at pixel ((3 - 1) * 8, (2 - 1) * 16) = (16, 16).
  gotoXY(3, 2);
  textColor(14);
  textBackground(1);
  writeText("A");
  const IndexedImage image = renderTextScreen(true);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // One byte for each of the 16 pixel rows, the leftmost pixel in the highest bit, hence the mask
  // 0x80 >> x below.
  const std::uint8_t* rows = glyph8x16('A');
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(imagePixel(image, 16 + x, 16 + y), (rows[y] & (0x80 >> x)) ? 14 : 1)
          << x << "," << y;
  EXPECT_EQ(imagePixel(image, 15, 16), 0);  // the cell before keeps its black background
}

TEST_F(RenderTest, BlinkingCellsShowOnlyTheirBackgroundInTheDarkPhase) {
  // The value is 0xAC: bit 7 blinks, bits 4 to 6 give background 2, and the low four bits give
  // foreground 12.
  setTextAttr(0x8C | 0x20);  // blinking light red on green
  writeText("\xDB");         // a full block, lit in every pixel
  const IndexedImage lit = renderTextScreen(true), dark = renderTextScreen(false);
  EXPECT_EQ(imagePixel(lit, 3, 8), 12);
  EXPECT_EQ(imagePixel(dark, 3, 8), 2);
  // A cell that does not blink looks the same in both phases.
  setTextAttr(0x0C);
  // The first block moved the cursor on by one cell, so this one covers x 8 to 15, and x = 11 lies
  // inside it.
  writeText("\xDB");
  EXPECT_EQ(imagePixel(renderTextScreen(false), 11, 8), 12);
}

TEST_F(RenderTest, TheCurrentScreenFollowsTheScreenMode) {
  // The height tells the modes apart: 25 text rows of 16 pixels make 400, while the graphics
  // screen has 480.
  EXPECT_EQ(renderCurrentScreen(true).height, 400);
  initGraph("");
  putPixel(639, 479, 9);
  const IndexedImage graphics = renderCurrentScreen(true);
  EXPECT_EQ(graphics.height, 480);
  EXPECT_EQ(imagePixel(graphics, 639, 479), 9);
  closeGraph();
  EXPECT_EQ(renderCurrentScreen(true).height, 400);
}

TEST_F(RenderTest, TheMousePointerIsAnOverlayShownOnlyWhileTheDriverShowsIt) {
  initGraph("");
  MouseRegs regs;
  // Function 4 of the DOS mouse interface moves the pointer to (cx, dx). It does not show it, so
  // the overlay must leave the image unchanged.
  regs.ax = 4;
  regs.cx = 100;
  regs.dx = 50;
  callMouseDriver(regs);
  IndexedImage image = renderGraphicsScreen();
  drawMousePointer(image);
  EXPECT_EQ(image.pixels, renderGraphicsScreen().pixels);  // hidden after the reset
  // Function 1 shows the pointer.
  regs.ax = 1;
  callMouseDriver(regs);
  // Fills the screen with colour 4, so that neither the pointer's 0 nor its 15 can be mistaken for
  // the background.
  setFillStyleSolid(4);
  bar(0, 0, 639, 479);
  // The assignment takes a fresh render first, so the pointer lands on a picture without an
  // earlier one.
  drawMousePointer(image = renderGraphicsScreen());
  EXPECT_EQ(imagePixel(image, 100, 50), 0);   // the outline at the tip
  EXPECT_EQ(imagePixel(image, 101, 53), 15);  // the face
  EXPECT_EQ(imagePixel(image, 99, 50), 4);
  EXPECT_EQ(getPixel(100, 50), 4);  // the framebuffer never holds it
  // Pointers near the edge are cut, not wrapped.
  setMousePointerPosition(639, 479);
  // Only the tip fits in the bottom right corner. Column 640 wrapped round to the left would
  // colour (0, 479), which must stay 4.
  drawMousePointer(image = renderGraphicsScreen());
  EXPECT_EQ(imagePixel(image, 639, 479), 0);
  EXPECT_EQ(imagePixel(image, 0, 479), 4);
}

TEST_F(RenderTest, TheTextCursorUnderlinesItsCell) {
  gotoXY(2, 1);
  textColor(10);
  writeText(" ");
  // Writing the space gave the cell its attribute but moved the cursor on, so it has to be put
  // back on that cell.
  gotoXY(2, 1);
  IndexedImage image = renderTextScreen(true);
  drawTextCursor(image);
  // Cell (2, 1) spans x 8 to 15. The underline fills its pixel rows 14 and 15 in the cell's
  // foreground colour, and row 13 stays background.
  EXPECT_EQ(imagePixel(image, 8, 14), 10);
  EXPECT_EQ(imagePixel(image, 15, 15), 10);
  EXPECT_EQ(imagePixel(image, 8, 13), 0);
  EXPECT_EQ(textCell(2, 1).ch, ' ');
}

TEST_F(RenderTest, AnIndexedPngReadsBackAsItWasWritten) {
  std::filesystem::create_directories(folder_);
  // The width is odd on purpose: with two pixels packed in a byte, a row would end half way
  // through its ninth byte.
  IndexedImage image{17, 3, {}};
  for (int i = 0; i < 17 * 3; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i % 16));
  const std::string path = (folder_ / "round.png").string();
  ASSERT_TRUE(writePng(path, image));
  IndexedImage back;
  ASSERT_TRUE(readPng(path, back));
  EXPECT_EQ(back.width, 17);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, image.pixels);
  // A PNG file's signature has these letters after its first byte.
  EXPECT_EQ(fileText(path).substr(1, 3), "PNG");
}

TEST_F(RenderTest, PngFailuresAreReported) {
  IndexedImage image{2, 2, {0, 1, 2, 3}};
  // writePng does not create missing folders, and nothing has made this one.
  EXPECT_FALSE(writePng((folder_ / "missing" / "x.png").string(), image));
  EXPECT_FALSE(writePng((folder_ / "bad.png").string(), IndexedImage{3, 3, {0}}));
  std::filesystem::create_directories(folder_);
  // The temporary stream closes at the end of the statement, so the text is on disk before readPng
  // opens it.
  std::ofstream(folder_ / "text.png") << "not a picture";
  IndexedImage back;
  EXPECT_FALSE(readPng((folder_ / "text.png").string(), back));
  EXPECT_FALSE(readPng((folder_ / "none.png").string(), back));
}

// Writers for the PNG's bytes that fail as a full disk or a broken device
// would; plain functions, so the bytes they still take live here.
long writerBudget = 0;
// Has to be false before a write with interruptingWriter, which sets it on its first call and so
// leaves proof that the interruption took place.
bool interruptedOnce = false;

// Passes on at most writerBudget bytes and subtracts what was really written. With a budget of
// 100, a larger first call returns 100 and the next fails with ENOSPC, so the caller sees a short
// write before the error.
long budgetedWriter(int fd, const void* data, std::size_t size) {
  if (writerBudget <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const long n = systemWrite(fd, data, std::min<std::size_t>(size, writerBudget));
  if (n > 0) writerBudget -= n;
  return n;
}
// Reports neither progress nor an error. A caller that simply retried until all bytes were gone
// would loop for ever.
long stalledWriter(int, const void*, std::size_t) {
  return 0;
}
// Fails once with EINTR, which must be retried rather than taken as a failure, and then accepts up
// to 7 bytes a call.
long interruptingWriter(int fd, const void* data, std::size_t size) {
  if (!interruptedOnce) {
    interruptedOnce = true;
    errno = EINTR;
    return -1;
  }
  return systemWrite(fd, data, size < 7 ? size : 7);  // short writes too
}

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so the names are sorted to compare with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A repeatable full-size picture: colours change every 3 pixels, and each row adds one more to the
// shift, modulo 16.
IndexedImage stripes() {
  IndexedImage image{640, 480, {}};
  for (int i = 0; i < 640 * 480; ++i)
    image.pixels.push_back(static_cast<std::uint8_t>((i / 3 + i / 640) % 16));
  return image;
}

TEST_F(RenderTest, AFailedPngWriteLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    FileWriter writer;
    long budget;
    bool existing;
  };
  const Case cases[] = {
      {"full at once", budgetedWriter, 0, true},
      {"full at once", budgetedWriter, 0, false},
      {"full part way", budgetedWriter, 100, true},
      {"full part way", budgetedWriter, 100, false},
      {"full at the last byte", budgetedWriter, -1, true},
      {"no progress", stalledWriter, 0, true},
      {"no progress", stalledWriter, 0, false},
  };
  const IndexedImage image = stripes();
  const std::size_t size = encodePng(image).size();
  // Otherwise the budget of 100 would be enough for the whole file, and the \"full part way\"
  // cases would not fail.
  ASSERT_GT(size, 100u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.existing ? ", over a file" : ""));
    // Every case starts from an empty folder, so a file left by one cannot hide or fake the result
    // of another.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::filesystem::path path = folder_ / "shot.png";
    if (c.existing) std::ofstream(path) << "the older picture";
    // The encoded size is not known when the table is built, so -1 there stands for one byte less
    // than the whole file.
    writerBudget = c.budget >= 0 ? c.budget : static_cast<long>(size) - 1;
    EXPECT_FALSE(writePng(path.string(), image, c.writer));
    if (c.existing) {
      EXPECT_EQ(fileText(path), "the older picture");
      // Comparing the full listing also catches a leftover temporary, whatever its name.
      EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
    } else {
      EXPECT_EQ(filesIn(folder_), std::vector<std::string>{});
    }
  }
}

TEST_F(RenderTest, AWholePngWriteReplacesTheOldFile) {
  std::filesystem::create_directories(folder_);
  const std::filesystem::path path = folder_ / "shot.png";
  std::ofstream(path) << "the older picture";
  const IndexedImage image = stripes();
  interruptedOnce = false;
  ASSERT_TRUE(writePng(path.string(), image, interruptingWriter));
  // Without this, a write that never met the interruption would pass as well.
  EXPECT_TRUE(interruptedOnce);
  IndexedImage back;
  ASSERT_TRUE(readPng(path.string(), back));
  EXPECT_EQ(back.pixels, image.pixels);
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
}

TEST_F(RenderTest, APngOntoAFolderFailsAndLeavesNoTemporary) {
  std::filesystem::create_directories(folder_ / "shot.png");
  // A file cannot take the place of a directory, so the save must fail and also clean up after
  // itself.
  EXPECT_FALSE(writePng((folder_ / "shot.png").string(), stripes()));
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "shot.png"));
}

// A real full disk: a tmpfs of 16 KiB, where the test may mount one (as
// root); skipped elsewhere.
TEST_F(RenderTest, APngOnAFullDiskLeavesTheOldFileAndNoTemporary) {
  std::filesystem::create_directories(folder_);
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=16k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  // Declared only after the mount succeeded. Its destructor runs on every way out, a failed ASSERT
  // included, and before TearDown deletes the folder.
  struct Unmount {
    const std::filesystem::path& folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
  } unmount{folder_};
  // Noise does not compress: far more bytes than the disk holds.
  IndexedImage noise{640, 480, {}};
  // A linear congruential generator that wraps at 32 bits. The top four bits are used as the
  // colour because the low bits of such a generator repeat after short periods.
  std::uint32_t state = 12345;
  for (int i = 0; i < 640 * 480; ++i) {
    state = state * 1103515245u + 12345u;
    noise.pixels.push_back(static_cast<std::uint8_t>(state >> 28));
  }
  ASSERT_GT(encodePng(noise).size(), 64u * 1024);
  const std::filesystem::path path = folder_ / "shot.png";
  std::ofstream(path) << "the older picture";
  EXPECT_FALSE(writePng(path.string(), noise));
  EXPECT_EQ(fileText(path), "the older picture");
  EXPECT_EQ(filesIn(folder_), std::vector<std::string>{"shot.png"});
  // A picture that fits goes in whole.
  const IndexedImage small{16, 2, std::vector<std::uint8_t>(32, 3)};
  ASSERT_TRUE(writePng(path.string(), small));
  IndexedImage back;
  ASSERT_TRUE(readPng(path.string(), back));
  EXPECT_EQ(back.pixels, small.pixels);
}

// A program that shows a graphics screen, then a text screen, waiting for a
// key on each so that the script can take its shots.
int twoScreens() {
  initGraph("");
  setColor(10);
  line(0, 0, 639, 479);
  outTextXY(100, 200, "Zoom");
  // Holds the graphics screen until the script's first Enter, so a shot placed before that key
  // sees it.
  readKey();
  closeGraph();
  gotoXY(1, 1);
  writeText(toCp437("╔═ Città è"));
  gotoXY(79, 25);  // the last cell would scroll the screen
  // 140 is 128 + 12, blinking light red. With background 1 the cell's attribute is 0x80 + 0x10 +
  // 0x0C = 0x9C.
  textColor(140);
  textBackground(1);
  writeText("!");
  readKey();
  return 0;
}

TEST_F(RenderTest, ShotsHoldTheScreenTheTextRowsAndTheAttributes) {
  HeadlessBackend backend;
  std::string error, message;
  ASSERT_TRUE(backend.loadScript("shot graph\nkey Enter\nshot text\nkey Enter", error)) << error;
  EXPECT_EQ(runOnBackend(backend, twoScreens, message), 0);
  ASSERT_EQ(backend.shots().size(), 2u);

  const Shot& graph = backend.shots().at("graph");
  EXPECT_EQ(graph.image.width, 640);
  EXPECT_EQ(graph.image.height, 480);
  // The diagonal from (0, 0) to (639, 479) passes x = 320 at y = 320 * 479 / 639, about 239.9, so
  // pixel (320, 240) is on it.
  EXPECT_EQ(imagePixel(graph.image, 320, 240), 10);
  EXPECT_EQ(imagePixel(graph.image, 639, 479), 10);

  const Shot& text = backend.shots().at("text");
  EXPECT_EQ(text.image.width, 640);
  EXPECT_EQ(text.image.height, 400);
  std::istringstream rows(text.text);
  std::string row;
  int count = 0;
  while (std::getline(rows, row)) {
    ++count;
    if (count == 1) {
      // The shot's text is UTF-8: ten characters were written, and 70 spaces fill the row to 80
      // columns.
      EXPECT_EQ(row, "╔═ Città è" + std::string(70, ' '));
    } else if (count == 25) {
      EXPECT_EQ(row, std::string(78, ' ') + "! ");
    }
  }
  EXPECT_EQ(count, 25);
  // Each of the 25 rows holds 80 attributes of two hex digits and a newline, 161 characters.
  ASSERT_EQ(text.attr.size(), 25u * 161);
  EXPECT_EQ(text.attr.substr(0, 4), "0707");
  EXPECT_EQ(text.attr.substr(160, 1), "\n");
  // Row 25 starts at 24 * 161, and column 79 is 78 * 2 = 156 characters further on. The untouched
  // last cell follows with 07.
  EXPECT_EQ(text.attr.substr(24 * 161 + 156, 5), "9C07\n");
  // The blinking '!' is shot in its lit phase.
  const std::uint8_t* bang = glyph8x16('!');
  // Finds a lit pixel in the glyph itself, first the topmost row that has one, then its leftmost
  // column. The assertion between the loops matters, as the second would find no end on an empty
  // row.
  int litRow = 0;
  while (litRow < 16 && bang[litRow] == 0) ++litRow;
  ASSERT_LT(litRow, 16);
  int litColumn = 0;
  while (!(bang[litRow] & (0x80 >> litColumn))) ++litColumn;
  // Column 79 starts at x = 78 * 8 = 624 and row 25 at y = 24 * 16 = 384.
  EXPECT_EQ(imagePixel(text.image, 624 + litColumn, 384 + litRow), 12);
}

TEST_F(RenderTest, ShotsAreWrittenToTheShotFolder) {
  HeadlessBackend backend;
  // Neither this folder nor its parent exists yet, so the backend has to create both.
  backend.setShotFolder((folder_ / "made").string());
  std::string error, message;
  ASSERT_TRUE(backend.loadScript("shot graph\nkey Enter\nshot text\nkey Enter", error)) << error;
  EXPECT_EQ(runOnBackend(backend, twoScreens, message), 0);
  for (const char* name : {"graph", "text"}) {
    const Shot& shot = backend.shots().at(name);
    IndexedImage png;
    ASSERT_TRUE(readPng((folder_ / "made" / (std::string(name) + ".png")).string(), png)) << name;
    EXPECT_EQ(png.width, shot.image.width);
    EXPECT_EQ(png.height, shot.image.height);
    EXPECT_EQ(png.pixels, shot.image.pixels);
    EXPECT_EQ(fileText(folder_ / "made" / (std::string(name) + ".txt")), shot.text);
    EXPECT_EQ(fileText(folder_ / "made" / (std::string(name) + ".attr")), shot.attr);
  }
}

TEST_F(RenderTest, AShotThatCannotBeWrittenEndsTheRun) {
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "file") << "in the way";
  HeadlessBackend backend;
  // A regular file stands where the folder should be, so no shot can be written beneath it.
  backend.setShotFolder((folder_ / "file").string());
  std::string error, message;
  ASSERT_TRUE(backend.loadScript("shot graph\nkey Enter", error));
  // twoScreens itself returns 0, so the 2 can only come from the failed shot.
  EXPECT_EQ(runOnBackend(backend, twoScreens, message), 2);
  EXPECT_EQ(message, "cannot write " + (folder_ / "file" / "graph.png").string());
}

}  // namespace
