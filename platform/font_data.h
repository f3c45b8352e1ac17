// Tables that grafelio_fontgen writes into the generated font_data.cpp,
// beside the glyph lookups of font.h. They are complete at compile time and
// cannot fail.
#pragma once

// The Unicode code point of each code page 437 byte, as glibc's iconv
// converts it when the sources are built: 0x00..0x1F and 0x7F are the control
// codes themselves.
extern const char32_t kCp437ToUnicode[256];
