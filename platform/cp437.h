// Conversion between UTF-8 and code page 437. Fixed texts of the program are
// written in UTF-8 in the sources and converted once; the screen holds code
// page 437 bytes. A character without a code page 437 form becomes '?'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string toCp437(std::string_view utf8);
std::string cp437ToUtf8(std::string_view cp437);
char32_t cp437ToUnicode(std::uint8_t ch);
// -1 when the character has no code page 437 form.
int unicodeToCp437(char32_t codePoint);
// Reads one UTF-8 character of s at `at` (below s.size()) and moves past it.
// Malformed input (stray continuation bytes, truncated, overlong or surrogate
// forms, values above U+10FFFF) yields -1 and consumes one byte.
long decodeUtf8(std::string_view s, std::size_t& at);
