// Turns what the screen shows into palette indices: the graphics framebuffer
// (640x480) or the text screen drawn in 8x16 cells (640x400), and the RGB
// values of the 16 colours. Used for the window, for shots and for tests.
#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <vector>

struct Rgb {
  std::uint8_t r, g, b;
};
const std::array<Rgb, 16>& palette();

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

// blinkLit: blinking cells show their character (true) or only their
// background (false).
IndexedImage renderTextScreen(bool blinkLit);
IndexedImage renderGraphicsScreen();
IndexedImage renderCurrentScreen(bool blinkLit);

// Writes an indexed PNG; false when the file cannot be written.
bool writePng(const std::string& path, const IndexedImage& image);
