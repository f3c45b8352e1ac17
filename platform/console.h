// Text console: 80x25 cells, each a code page 437 byte and an attribute
// (bits 0..3 foreground, 4..6 background, 7 blink), with a cursor that moves
// on as text is written and scrolls the screen at the bottom. Also the wait
// and the tone. Nothing here can fail.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kBlink = 128;

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
};

void gotoXY(int column, int row);  // 1-based; out-of-range values are clamped
int whereX();
int whereY();
void clrScr();                   // blanks in the current colours, cursor home
void textColor(int color);       // 0..15, plus kBlink
void textBackground(int color);  // only the lowest three bits are kept
std::uint8_t textAttr();
void setTextAttr(std::uint8_t attr);

void writeText(std::string_view cp437);
void writeChar(char ch);
void writeInt(long value);
void writeLn();

void delayMs(int ms);
void sound(int hz);
void noSound();

const TextCell& textCell(int column, int row);  // 1-based
// Resets the text screen to blanks in light grey on black, cursor home.
void resetTextScreen();
