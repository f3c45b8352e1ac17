// The keys a backend delivers by themselves (not as typed text), in a
// numbering of our own, and the one table from them to the codes the program
// reads (keys.h); also typed text as code page 437 key codes. Each backend
// maps its own key codes to Key. Nothing here fails: a key without codes
// delivers nothing.
#pragma once

#include <string>
#include <string_view>

enum class Key {
  None,
  Enter,
  Backspace,
  Escape,
  Tab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,  // F1..F10 follow each other
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
};

// What one press of key delivers to the key queue: a control character, or
// 0 followed by the scan code of an extended key; empty for Key::None.
std::string keyCodes(Key key);

// Typed UTF-8 text as the characters it delivers, in code page 437.
// Characters without a code page 437 form and malformed UTF-8 are left out,
// and so are the symbols that share the bytes of the control codes (they
// would read as Enter, Esc, Backspace...).
std::string typedTextCodes(std::string_view utf8);
