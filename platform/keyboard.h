// Keyboard: a queue of key codes (see keys.h) filled by the running backend.
// readKey blocks until a key is there; keyPressed answers at once. Neither
// can fail; the backend may end the program (see program_exit.h) while they
// wait, for instance when the window is closed.
#pragma once

#include <cstdint>
#include <string_view>

std::uint8_t readKey();
// When no key is waiting, the backend is given a chance to deliver input,
// which the next call reports. A look with no drawing (drawingHeartbeat)
// since the previous look is a prompt waiting: the backend may sleep until
// input or a timed change of the screen. Work that looks at the keyboard
// between its steps calls drawingHeartbeat, as the plotter does, and is
// never kept waiting.
bool keyPressed();
// Discards the keys that are waiting, without giving the backend a poll: a
// headless script's next key is never delivered only to be thrown away.
void flushKeys();
// Auto-repeat: the default is 500 ms delay and about 10 keys/s; the fast
// setting is 250 ms delay and 30 keys/s.
void setTypematicFast();
bool typematicFast();

// Used by the backends.
void pushKey(std::uint8_t code);
void pushKeys(std::string_view codes);  // each byte as by pushKey
void pushExtendedKey(std::uint8_t scanCode);
bool keyQueueEmpty();
// Empty queue and the default repeat, as at program start.
void resetKeyboard();
