/*
 * Holds the text screen as one shared in-memory state of cells, cursor and current attribute. All
 * text goes through put, which fills a cell and advances the cursor. Colour calls leave existing
 * cells alone and affect only later writes and blanks. Waits and tones go to the current backend.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/backend.h"

namespace {

constexpr std::uint8_t kDefaultAttr = 0x07;

struct ConsoleState {
  TextCell cells[kTextRows][kTextColumns];
  // Both stay 1-based and in range between calls, so put can index cells unchecked.
  int column = 1, row = 1;
  std::uint8_t attr = kDefaultAttr;
};

ConsoleState c;

void fillRow(int row, std::uint8_t attr) {
  for (TextCell& cell : c.cells[row - 1]) cell = {' ', attr};
}

void lineFeed() {
  if (c.row < kTextRows) {
    ++c.row;
    return;
  }
  std::memmove(&c.cells[0], &c.cells[1], sizeof(c.cells[0]) * (kTextRows - 1));
  fillRow(kTextRows, c.attr);
}

// Every byte shows as its glyph, control codes included: the screens place
// their text with gotoXY and writeLn, and a control key echoed by an entry
// line must not move the cursor.
void put(char ch) {
  c.cells[c.row - 1][c.column - 1] = {static_cast<std::uint8_t>(ch), c.attr};
  // Wraps at once, so a character in column 80 of row 25 already scrolls.
  if (++c.column > kTextColumns) {
    c.column = 1;
    lineFeed();
  }
}

void blankAll(std::uint8_t attr) {
  for (int row = 1; row <= kTextRows; ++row) fillRow(row, attr);
  c.column = c.row = 1;
}

}  // namespace

void gotoXY(int column, int row) {
  c.column = std::clamp(column, 1, kTextColumns);
  c.row = std::clamp(row, 1, kTextRows);
}

int whereX() {
  return c.column;
}
int whereY() {
  return c.row;
}

void clrScr() {
  blankAll(c.attr);
}

void textColor(int color) {
  // Keeps the background bits only: a colour without kBlink ends blinking.
  c.attr = static_cast<std::uint8_t>((c.attr & 0x70) | (color & 0x8F));
}

void textBackground(int color) {
  // From 0x07, colour 9 is cut to 1 and gives 0x17.
  c.attr = static_cast<std::uint8_t>((c.attr & 0x8F) | ((color & 0x07) << 4));
}

std::uint8_t textAttr() {
  return c.attr;
}
void setTextAttr(std::uint8_t attr) {
  c.attr = attr;
}

void writeText(std::string_view cp437) {
  for (char ch : cp437) put(ch);
}

void writeChar(char ch) {
  put(ch);
}

void writeInt(long value) {
  writeText(std::to_string(value));
}

void writeLn() {
  c.column = 1;
  lineFeed();
}

void delayMs(int ms) {
  if (ms > 0) backend().delay(ms);
}

void sound(int hz) {
  backend().tone(hz);
}
void noSound() {
  backend().silence();
}

const TextCell& textCell(int column, int row) {
  return c.cells[std::clamp(row, 1, kTextRows) - 1][std::clamp(column, 1, kTextColumns) - 1];
}

void resetTextScreen() {
  // blankAll leaves the current attribute as it was, so it is reset here.
  c.attr = kDefaultAttr;
  blankAll(kDefaultAttr);
}
