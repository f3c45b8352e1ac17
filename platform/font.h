// The fonts, embedded at build time from Debian's console and Hershey fonts:
// the 8x8 and 8x16 VGA glyphs indexed by code page 437 byte (each row one
// byte, bit 7 the leftmost pixel), and the Hershey triplex roman glyphs for
// printable ASCII. Lookups never fail: a missing glyph is blank.
#pragma once

#include <cstdint>

const std::uint8_t* glyph8x8(std::uint8_t cp437);   // 8 rows
const std::uint8_t* glyph8x16(std::uint8_t cp437);  // 16 rows

// A Hershey glyph: its left and right bounds and a list of points in font
// units (y downwards, 0 at the middle). Consecutive points of a stroke are
// joined by lines; a point with penUp true is the last of its stroke, so the
// next point starts a new stroke. The last point of a glyph always has penUp.
// A glyph without strokes (the space) has count 0.
struct StrokePoint {
  std::int8_t x, y;
  bool penUp;
};
struct StrokeGlyph {
  std::int8_t left, right;
  const StrokePoint* points;
  std::uint16_t count;
};
const StrokeGlyph& triplexGlyph(std::uint8_t ch);  // ' '..'~'; others as ' '
