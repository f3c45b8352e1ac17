/*
 * Turns keys and typed text into the bytes the program reads from the key queue. keyCodes looks a
 * key up in kKeyTable and answers one byte, or a 0 and a scan code; typedTextCodes converts text
 * character by character. Neither keeps state, and what has no code yields nothing rather than an
 * error.
 */
#include "platform/key_map.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace {

struct KeyCodes {
  Key key;
  std::uint8_t code;
  bool extended;  // code is a scan code, after a 0
};

constexpr KeyCodes kKeyTable[] = {
    {Key::Enter, kKeyEnter, false}, {Key::Backspace, kKeyBackspace, false},
    {Key::Escape, kKeyEsc, false},  {Key::Tab, kKeyTab, false},
    {Key::Up, kScanUp, true},       {Key::Down, kScanDown, true},
    {Key::Left, kScanLeft, true},   {Key::Right, kScanRight, true},
    {Key::Home, kScanHome, true},   {Key::End, kScanEnd, true},
    {Key::PageUp, kScanPgUp, true}, {Key::PageDown, kScanPgDn, true},
    {Key::Insert, kScanIns, true},  {Key::Delete, kScanDel, true},
    {Key::F1, kScanF1, true},       {Key::F2, kScanF2, true},
    {Key::F3, kScanF3, true},       {Key::F4, kScanF4, true},
    {Key::F5, kScanF5, true},       {Key::F6, kScanF6, true},
    {Key::F7, kScanF7, true},       {Key::F8, kScanF8, true},
    {Key::F9, kScanF9, true},       {Key::F10, kScanF10, true},
};

}  // namespace

std::string keyCodes(Key key) {
  const auto* found = std::find_if(std::begin(kKeyTable), std::end(kKeyTable),
                                   [key](const KeyCodes& row) { return row.key == key; });
  if (found == std::end(kKeyTable)) return {};
  if (!found->extended) return std::string(1, static_cast<char>(found->code));
  // Up gives the two bytes 0 and 72. The 0 is part of the text, so callers must go by its size and
  // not read it as a C string.
  return std::string{static_cast<char>(kKeyExtended), static_cast<char>(found->code)};
}

std::string typedTextCodes(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    // decodeUtf8 moves at forward, so the loop has no step of its own.
    const long cp = decodeUtf8(utf8, at);
    if (cp < 0) continue;
    const int byte = unicodeToCp437(static_cast<char32_t>(cp));
    if (byte >= 32 && byte != 127) out += static_cast<char>(byte);
  }
  return out;
}
