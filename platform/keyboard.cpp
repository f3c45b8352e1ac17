// Stub: replaced by the real keyboard.
#include "platform/keyboard.h"
std::uint8_t readKey() { return 13; }
bool keyPressed() { return false; }
void flushKeys() {}
void setTypematicFast() {}
bool typematicFast() { return false; }
void pushKey(std::uint8_t) {}
void pushExtendedKey(std::uint8_t) {}
bool keyQueueEmpty() { return true; }
void clearKeyQueue() {}
