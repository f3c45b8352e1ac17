// The one table from the backends' keys to the codes the program reads, and
// typed text as code page 437 key codes.
#include "platform/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

TEST(KeyMap, EveryKeyDeliversItsDosCodes) {
  struct Case {
    Key key;
    std::string codes;
  };
  // The PC keyboard's codes: control characters, and the BIOS scan codes of
  // the extended keys after a 0.
  const std::vector<Case> cases = {
      {Key::None, ""},
      {Key::Enter, "\r"},
      {Key::Backspace, "\b"},
      {Key::Escape, "\x1B"},
      {Key::Tab, "\t"},
      {Key::Up, ext(0x48)},
      {Key::Down, ext(0x50)},
      {Key::Left, ext(0x4B)},
      {Key::Right, ext(0x4D)},
      {Key::Home, ext(0x47)},
      {Key::End, ext(0x4F)},
      {Key::PageUp, ext(0x49)},
      {Key::PageDown, ext(0x51)},
      {Key::Insert, ext(0x52)},
      {Key::Delete, ext(0x53)},
      {Key::F1, ext(0x3B)},
      {Key::F2, ext(0x3C)},
      {Key::F3, ext(0x3D)},
      {Key::F4, ext(0x3E)},
      {Key::F5, ext(0x3F)},
      {Key::F6, ext(0x40)},
      {Key::F7, ext(0x41)},
      {Key::F8, ext(0x42)},
      {Key::F9, ext(0x43)},
      {Key::F10, ext(0x44)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyCodes(c.key), c.codes) << "key " << static_cast<int>(c.key);
}

TEST(KeyMap, TypedTextInCodePage437WithoutWhatCannotBeTyped) {
  struct Case {
    std::string utf8, codes;
  };
  const std::vector<Case> cases = {
      {"sin(x)", "sin(x)"},
      {"è à ù", "\x8A \x85 \x97"},
      {"x€2", "x2"},         // no code page 437 form
      {"\xE2\x99\xAA", ""},  // U+266A shares the byte of Enter
      {"\xE2\x8C\x82", ""},  // U+2302 shares the byte 127
      {"\t\x1B", ""},        // control characters come as keys, not text
      {"a\xC0\xAF"
       "b",
       "ab"},  // overlong '/'
      {"a\xE0\x80\xAF"
       "b",
       "ab"},  // overlong '/' in three bytes
      {"a\xED\xA0\x80"
       "b",
       "ab"},  // a surrogate
      {"a\xF4\x90\x80\x80"
       "b",
       "ab"},          // above U+10FFFF
      {"a\xC3", "a"},  // cut short
      {"\x80"
       "a",
       "a"},  // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(typedTextCodes(c.utf8), c.codes) << c.utf8;
}

}  // namespace
