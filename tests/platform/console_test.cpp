// The text console: attributes, the cursor, wrapping and scrolling.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// The console state sits behind free functions, not in the fixture, so each test needs this reset
// to start with the cursor home and attribute 0x07.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { resetPlatform(); }
};

// Row `row` as text, columns 1..80.
std::string rowText(int row) {
  // The result keeps its trailing blanks, so compare it with padded() text or a substr.
  std::string text;
  for (int column = 1; column <= kTextColumns; ++column)
    text += static_cast<char>(textCell(column, row).ch);
  return text;
}

// The text must fit in one row: the unsigned subtraction would wrap to a huge count for a longer
// one.
std::string padded(const std::string& text) {
  return text + std::string(kTextColumns - text.size(), ' ');
}

TEST_F(ConsoleTest, StartsBlankInLightGreyOnBlackWithTheCursorHome) {
  EXPECT_EQ(textAttr(), 0x07);
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 1);
  EXPECT_EQ(textCell(80, 25).ch, ' ');
  EXPECT_EQ(textCell(80, 25).attr, 0x07);
}

TEST_F(ConsoleTest, ColoursMakeTheAttribute) {
  struct Case {
    int foreground, background;
    std::uint8_t attr;
  };
  // The low four bits hold the text colour, the next three the background and the top bit the
  // blinking. So 140 on 1 is 0x80 + 0x10 + 0x0C = 0x9C, background 10 is cut to 2, and text colour
  // 19 loses its 16 and becomes 3 without blinking.
  const Case cases[] = {
      {15, 0, 0x0F},          {15, 10, 0x2F},  // a background keeps only its lowest three bits
      {12 + kBlink, 0, 0x8C}, {140, 1, 0x9C},  // 140 is blinking light red
      {7, 7, 0x77},           {0, 15, 0x70},  {16 + 3, 2, 0x23},
  };
  for (const Case& c : cases) {
    // Each row starts from the same attribute, so no bit left by the row before can hide a
    // mistake.
    setTextAttr(0x07);
    textColor(c.foreground);
    textBackground(c.background);
    EXPECT_EQ(textAttr(), c.attr) << c.foreground << " on " << c.background;
  }
  // The background survives a new text colour and the other way round.
  setTextAttr(0);
  textBackground(4);
  textColor(14);
  EXPECT_EQ(textAttr(), 0x4E);
  textBackground(1);
  EXPECT_EQ(textAttr(), 0x1E);
}

TEST_F(ConsoleTest, WritesGoAtTheCursorInTheCurrentColoursAndMoveItOn) {
  gotoXY(3, 6);
  textColor(12);
  writeText("ab");
  textColor(140);
  writeChar('c');
  EXPECT_EQ(textCell(3, 6).ch, 'a');
  EXPECT_EQ(textCell(4, 6).attr, 0x0C);
  EXPECT_EQ(textCell(5, 6).ch, 'c');
  EXPECT_EQ(textCell(5, 6).attr, 0x8C);
  EXPECT_EQ(whereX(), 6);
  EXPECT_EQ(whereY(), 6);
  // Numbers go in without blanks around them: "abc" fills columns 3 to 5, "-42" columns 6 to 8 and
  // "7" column 9.
  writeInt(-42);
  writeInt(7);
  EXPECT_EQ(rowText(6), padded("  abc-427"));
}

TEST_F(ConsoleTest, WritingPastColumn80WrapsToTheNextRow) {
  gotoXY(79, 1);
  writeText("abc");
  EXPECT_EQ(textCell(79, 1).ch, 'a');
  EXPECT_EQ(textCell(80, 1).ch, 'b');
  EXPECT_EQ(textCell(1, 2).ch, 'c');
  EXPECT_EQ(whereX(), 2);
  EXPECT_EQ(whereY(), 2);
}

TEST_F(ConsoleTest, MovingBelowTheLastRowScrollsUpWithABlankRowInTheCurrentColours) {
  gotoXY(1, 1);
  writeText("first");
  gotoXY(1, 25);
  writeText("last");
  textBackground(1);
  // There is no row below 25, so the rows move up by one. "last" lands in row 24 with its old
  // 0x07, and the new row takes background 1 under the unchanged light grey, 0x17.
  writeLn();
  EXPECT_EQ(rowText(1), padded(""));  // "first" scrolled away
  EXPECT_EQ(rowText(24), padded("last"));
  EXPECT_EQ(rowText(25), padded(""));
  EXPECT_EQ(textCell(40, 25).attr, 0x17);
  EXPECT_EQ(textCell(40, 24).attr, 0x07);
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 25);
  // Filling the bottom-right cell moves the cursor on, so the screen scrolls.
  gotoXY(80, 25);
  writeChar('z');
  EXPECT_EQ(textCell(80, 24).ch, 'z');
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 25);
}

TEST_F(ConsoleTest, WriteLnGoesToColumnOneOfTheNextRow) {
  gotoXY(10, 3);
  writeLn();
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 4);
}

TEST_F(ConsoleTest, ControlBytesShowAsTheirGlyphs) {
  gotoXY(1, 1);
  // The zero byte is added as a char because a literal passed as a C string would end there. Seven
  // bytes fill seven cells, so the cursor stops at column 8 of the same row: neither \r, \n nor
  // \x08 moves it.
  writeText(std::string("a\rb\nc\x08") + '\0');
  EXPECT_EQ(rowText(1).substr(0, 8), std::string("a\rb\nc\x08") + '\0' + ' ');
  EXPECT_EQ(whereX(), 8);
  EXPECT_EQ(whereY(), 1);
}

TEST_F(ConsoleTest, ClrScrBlanksInTheCurrentColoursAndSendsTheCursorHome) {
  gotoXY(5, 5);
  writeText("x");
  textColor(15);
  textBackground(2);
  clrScr();
  EXPECT_EQ(textCell(5, 5).ch, ' ');
  EXPECT_EQ(textCell(5, 5).attr, 0x2F);
  EXPECT_EQ(textCell(80, 25).attr, 0x2F);
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 1);
}

TEST_F(ConsoleTest, CursorPositionsOutsideTheScreenAreClamped) {
  gotoXY(0, 0);
  EXPECT_EQ(whereX(), 1);
  EXPECT_EQ(whereY(), 1);
  gotoXY(81, 26);
  EXPECT_EQ(whereX(), 80);
  EXPECT_EQ(whereY(), 25);
  // Comparing addresses shows that the clamped position is the very same cell; two blank cells
  // would also have equal contents.
  EXPECT_EQ(&textCell(100, 100), &textCell(80, 25));
}

TEST_F(ConsoleTest, ResetTextScreenRestoresTheStartColours) {
  textColor(140);
  writeText("x");
  // Unlike clrScr, which blanks in the current colours, this also puts the attribute back, here
  // from 0x8C to 0x07.
  resetTextScreen();
  EXPECT_EQ(textAttr(), 0x07);
  EXPECT_EQ(textCell(1, 1).ch, ' ');
  EXPECT_EQ(textCell(1, 1).attr, 0x07);
}

}  // namespace
