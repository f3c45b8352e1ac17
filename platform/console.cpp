// Stub: replaced by the real console.
#include "platform/console.h"
static TextCell cell;
void gotoXY(int, int) {}
int whereX() { return 1; }
int whereY() { return 1; }
void clrScr() {}
void textColor(int) {}
void textBackground(int) {}
std::uint8_t textAttr() { return 7; }
void setTextAttr(std::uint8_t) {}
void writeText(std::string_view) {}
void writeChar(char) {}
void writeInt(long) {}
void writeReal(double, int, int) {}
void writeLn() {}
void delayMs(int) {}
void sound(int) {}
void noSound() {}
const TextCell& textCell(int, int) { return cell; }
void resetTextScreen() {}
