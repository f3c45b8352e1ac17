/*
 * Turns the text screen or the framebuffer into an image of one palette index per pixel, and such
 * images into RGBA bytes or PNG files and back. The cursor and the pointer are not part of a
 * rendered image: a caller that wants them draws them onto it afterwards, which changes that image
 * in place. The PNG functions answer failure through their result and leave no libpng structure
 * behind.
 */
#include "platform/render.h"

// The web build has no libpng: it makes its PNGs in the browser.
#if !defined(__EMSCRIPTEN__)
#include <png.h>
#endif

#include <cstdio>
#include <memory>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"

namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

// The pointer arrow: '#' its white face, 'X' its black outline.
constexpr const char* kPointer[] = {
    "X          ", "XX         ", "X#X        ", "X##X       ", "X###X      ", "X####X     ",
    "X#####X    ", "X######X   ", "X#######X  ", "X########X ", "X#####XXXXX", "X##X##X    ",
    "X#X X##X   ", "XX  X##X   ", "X    X##X  ", "     X##X  ", "      XX   ",
};

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#if !defined(__EMSCRIPTEN__)
// libpng reports through the answer of the call, not on standard error.
void pngError(png_structp png, png_const_charp) {
  // libpng requires that an error handler does not return. The jump lands at the setjmp in
  // encodePng or readPng, which frees the structures and reports the failure.
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// The io pointer is the string that encodePng gave to png_set_write_fn; libpng calls this
// repeatedly, so each block goes at the end.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
#endif

}  // namespace

// The position in the table is the colour index. RGBA conversion and the PNG palette both take it
// from here, so a changed order recolours both.
const std::array<Rgb, 16>& palette() {
  static const std::array<Rgb, 16> colours{{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return colours;
}

// rgba must have room for 4 * count bytes. Only the low four bits of an index count, which keeps
// the lookup inside the table: 0x1F reads as colour 15.
void indexedToRgba(const std::uint8_t* indexed, std::size_t count, std::uint8_t* rgba) {
  const auto& colours = palette();
  for (std::size_t i = 0; i < count; ++i, rgba += 4) {
    const Rgb& rgb = colours[indexed[i] & 15];
    rgba[0] = rgb.r;
    rgba[1] = rgb.g;
    rgba[2] = rgb.b;
    rgba[3] = 255;
  }
}

IndexedImage renderTextScreen(bool blinkLit) {
  IndexedImage image{kTextColumns * kCellWidth, kTextRows * kCellHeight, {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = textCell(column, row);
      // The background has three bits, the top one being left out: 0x1E and 0x9E both give
      // foreground 14 on background 1.
      const std::uint8_t fg = cell.attr & 0x0F, bg = (cell.attr >> 4) & 0x07;
      // In the dark phase a blinking cell is filled with its background alone.
      const bool showGlyph = blinkLit || !(cell.attr & kBlink);
      const std::uint8_t* glyph = glyph8x16(cell.ch);
      for (int y = 0; y < kCellHeight; ++y) {
        // Cells count from 1 and pixels from 0: column 3 of row 2 starts at x = 16, y = 16.
        std::uint8_t* out =
            &image.pixels[static_cast<std::size_t>((row - 1) * kCellHeight + y) * image.width +
                          (column - 1) * kCellWidth];
        // The high bit of a glyph byte is its leftmost pixel, so 0xC0 lights x = 0 and x = 1.
        for (int x = 0; x < kCellWidth; ++x)
          out[x] = showGlyph && (glyph[y] & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  return image;
}

IndexedImage renderGraphicsScreen() {
  const std::uint8_t* fb = framebuffer();
  // The pixels are copied, so later drawing does not change an image already taken.
  return {kScreenWidth, kScreenHeight,
          std::vector<std::uint8_t>(fb, fb + kScreenWidth * kScreenHeight)};
}

IndexedImage renderCurrentScreen(bool blinkLit) {
  return screenMode() == ScreenMode::Graphics ? renderGraphicsScreen() : renderTextScreen(blinkLit);
}

void drawTextCursor(IndexedImage& textScreen) {
  // The size tells a text image from a graphics one; with any other size the offsets below would
  // not fit, so nothing is drawn.
  if (textScreen.width != kTextColumns * kCellWidth || textScreen.height != kTextRows * kCellHeight)
    return;
  const int column = whereX(), row = whereY();
  const std::uint8_t fg = textCell(column, row).attr & 0x0F;
  // The cursor is the bottom two pixel lines of the cell, 14 and 15, in the cell's own foreground
  // colour.
  for (int y = kCellHeight - 2; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      textScreen.pixels[static_cast<std::size_t>((row - 1) * kCellHeight + y) * textScreen.width +
                        (column - 1) * kCellWidth + x] = fg;
}

void drawMousePointer(IndexedImage& graphicsScreen) {
  if (!mousePointerVisible() || screenMode() != ScreenMode::Graphics) return;
  int px, py;
  mousePointerPosition(px, py);
  for (int y = 0; y < static_cast<int>(std::size(kPointer)); ++y) {
    for (int x = 0; kPointer[y][x]; ++x) {
      const char shape = kPointer[y][x];
      const int sx = px + x, sy = py + y;
      // The pointer position is the arrow's tip, its top left pixel. Near the right and bottom
      // edges the rest is cut off: at (639, 479) of a 640x480 image only the tip remains.
      if (shape == ' ' || sx >= graphicsScreen.width || sy >= graphicsScreen.height) continue;
      graphicsScreen.pixels[static_cast<std::size_t>(sy) * graphicsScreen.width + sx] =
          shape == '#' ? 15 : 0;
    }
  }
}

#if !defined(__EMSCRIPTEN__)
// Answers the whole PNG file as bytes, or an empty string on failure, which writePng relies on.
std::string encodePng(const IndexedImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return {};
  // Declared before setjmp, as in readPng.
  std::string bytes;
  std::vector<png_byte> packed;
  std::vector<png_bytep> rows;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // A null info is caught before setjmp is reached. Otherwise setjmp gives 0 at first, and any
  // libpng error further down comes back here with another value.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, appendBytes, nullptr);
  // Bit depth 4 matches the 16 palette entries and the two pixels a byte packed below.
  png_set_IHDR(png, info, image.width, image.height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette()[i].r, palette()[i].g, palette()[i].b};
  png_set_PLTE(png, info, colours, 16);
  // Screens are long runs of one colour and repeated glyphs: zlib's fastest
  // level finds them at a fraction of the default level's time for a few
  // per cent more bytes (Z_RLE is faster still on a graph but misses the
  // repeats of text, which then takes twenty times the bytes). Rows go
  // unfiltered: filters help photographs, not palette pictures.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  // Two pixels a byte, the left one in the high half, packed here in one
  // pass over the image rather than by libpng row by row.
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 1) / 2;
  // The row size is rounded up: 5 pixels take 3 bytes, 640 take 320. Both vectors get their full
  // size before the loop, because rows keeps pointers into packed.
  packed.resize(rowBytes * image.height);
  rows.resize(image.height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = &image.pixels[static_cast<std::size_t>(y) * image.width];
    png_bytep out = &packed[rowBytes * y];
    rows[y] = out;
    int x = 0;
    // Indexes 1 and 14 become the byte 0x1E. With an odd width the last pixel stands alone in the
    // high half, the low half being 0.
    for (; x + 1 < image.width; x += 2)
      *out++ = static_cast<png_byte>((in[x] & 0x0F) << 4 | (in[x + 1] & 0x0F));
    if (x < image.width) *out = static_cast<png_byte>((in[x] & 0x0F) << 4);
  }
  png_write_image(png, rows.data());
  // The bytes form a complete PNG only after this call, which writes the closing chunk.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// When encoding fails, the write is not attempted.
bool writePng(const std::string& path, const IndexedImage& image, FileWriter writeSome) {
  const std::string bytes = encodePng(image);
  return !bytes.empty() && writeWholeFile(path, bytes, writeSome);
}

// Reads palette PNGs only. image is assigned at the very end, so it keeps its old content on every
// failure.
bool readPng(const std::string& path, IndexedImage& image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  // Declared before setjmp: a libpng error jumps back over everything after
  // it, and these must still be destroyed on the way out.
  IndexedImage result;
  std::vector<png_bytep> rows;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) > 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // Depths below 8 are unpacked to one index a byte, the layout of IndexedImage. This and the
  // interlace setting must come before png_read_update_info, which puts them into effect.
  png_set_packing(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  result.width = static_cast<int>(png_get_image_width(png, info));
  result.height = static_cast<int>(png_get_image_height(png, info));
  // Full size before the row pointers are taken, since a later resize could move the pixels.
  result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
  for (int y = 0; y < result.height; ++y)
    rows.push_back(&result.pixels[static_cast<std::size_t>(y) * result.width]);
  png_read_image(png, rows.data());
  // Reads on to the end of the file, so an error libpng raises after the last row still makes the
  // call fail.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image = std::move(result);
  return true;
}
#endif  // !defined(__EMSCRIPTEN__)
