// Turns what the screen shows into palette indices: the graphics framebuffer
// (640x480) or the text screen drawn in 8x16 cells (640x400), and the RGB
// values of the 16 colours. Used for the window, for shots and for tests.
// Only the PNG calls can fail, and they say so by answering false.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/whole_file.h"

struct Rgb {
  std::uint8_t r, g, b;
};
const std::array<Rgb, 16>& palette();
// Each palette index of a run of pixels as four bytes: red, green, blue and
// an opaque alpha, as a canvas takes them.
void indexedToRgba(const std::uint8_t* indexed, std::size_t count, std::uint8_t* rgba);

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

// blinkLit: blinking cells show their character (true) or only their
// background (false).
IndexedImage renderTextScreen(bool blinkLit);
IndexedImage renderGraphicsScreen();
IndexedImage renderCurrentScreen(bool blinkLit);

// Overlays for the window, never part of the screen's own contents (getPixel
// and shots do not see them). The text cursor is the bottom two pixel rows of
// the cursor's cell in that cell's foreground colour; the mouse pointer is an
// arrow with its tip on the pointer position, drawn only while the driver
// shows it and only on the graphics screen.
void drawTextCursor(IndexedImage& textScreen);
void drawMousePointer(IndexedImage& graphicsScreen);

// The PNG file of an image: indexed, four bits per pixel, the 16-colour
// palette. Empty when the image's size does not match its pixels.
std::string encodePng(const IndexedImage& image);
// Writes that PNG whole or not at all (writeWholeFile); false when it
// cannot be written, and then a file already at path is left as it was.
bool writePng(const std::string& path, const IndexedImage& image,
              FileWriter writeSome = systemWrite);
// Reads an indexed (palette) PNG as it is stored; false when the file cannot
// be read or is not an indexed PNG of at most 8 bits per pixel.
bool readPng(const std::string& path, IndexedImage& image);
