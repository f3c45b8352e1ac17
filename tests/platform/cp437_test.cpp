// Conversions between UTF-8 and code page 437.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string byteText(unsigned byte) {
  return std::string(1, static_cast<char>(byte));
}

TEST(Cp437, EveryPrintableByteSurvivesTheRoundTrip) {
  for (unsigned b = 0x20; b <= 0xFF; ++b) {
    SCOPED_TRACE(b);
    const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_EQ(unicodeToCp437(cp), static_cast<int>(b));
    EXPECT_EQ(toCp437(cp437ToUtf8(byteText(b))), byteText(b));
  }
}

TEST(Cp437, AsciiIsItself) {
  for (unsigned b = 0x20; b <= 0x7E; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(b)), b);
    EXPECT_EQ(cp437ToUtf8(byteText(b)), byteText(b));
  }
  EXPECT_EQ(toCp437("SIN(X)*LN(X) 1.5E-3"), "SIN(X)*LN(X) 1.5E-3");
}

// The box drawing and the accented letters of the program's screens.
TEST(Cp437, ProgramCharactersMapToTheirBytes) {
  const struct {
    const char* utf8;
    char32_t codePoint;
    unsigned byte;
  } cases[] = {
      {"╔", 0x2554, 0xC9}, {"═", 0x2550, 0xCD}, {"╗", 0x2557, 0xBB}, {"║", 0x2551, 0xBA},
      {"╚", 0x255A, 0xC8}, {"╝", 0x255D, 0xBC}, {"╟", 0x255F, 0xC7}, {"─", 0x2500, 0xC4},
      {"╢", 0x2562, 0xB6}, {"┌", 0x250C, 0xDA}, {"┐", 0x2510, 0xBF}, {"└", 0x2514, 0xC0},
      {"┘", 0x2518, 0xD9}, {"│", 0x2502, 0xB3}, {"è", 0x00E8, 0x8A}, {"à", 0x00E0, 0x85},
      {"ò", 0x00F2, 0x95}, {"ì", 0x00EC, 0x8D}, {"ù", 0x00F9, 0x97},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toCp437(c.utf8), byteText(c.byte));
    EXPECT_EQ(cp437ToUtf8(byteText(c.byte)), c.utf8);
    EXPECT_EQ(unicodeToCp437(c.codePoint), static_cast<int>(c.byte));
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.byte)), c.codePoint);
  }
}

TEST(Cp437, MixedTextConvertsCharacterByCharacter) {
  EXPECT_EQ(toCp437("Velocità è ║x║"), "Velocit\x85 \x8A \xBAx\xBA");
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
}

// Characters without a code page 437 form, and bytes that are not UTF-8,
// each become one '?', and the text around them is kept.
TEST(Cp437, UnconvertibleInputBecomesQuestionMarks) {
  const struct {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"€", "?"},                    // U+20AC, not in the code page
      {"a日b", "a?b"},               // three-byte character
      {"x😀y", "x?y"},                // four-byte character
      {"\xC3", "?"},                 // truncated at the end
      {"\xC3(", "?("},               // truncated before ASCII
      {"\x80z", "?z"},               // stray continuation byte
      {"\xFF", "?"},                 // never valid in UTF-8
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xED\xA0\x80", "???"},       // surrogate U+D800
      {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(toCp437(c.utf8), c.expected);
  }
  EXPECT_EQ(unicodeToCp437(0x20AC), -1);
  EXPECT_EQ(unicodeToCp437(0x1F600), -1);
  EXPECT_EQ(unicodeToCp437(0x110000), -1);
}

TEST(Cp437, EmptyTextStaysEmpty) {
  EXPECT_EQ(toCp437(""), "");
  EXPECT_EQ(cp437ToUtf8(""), "");
}

}  // namespace
