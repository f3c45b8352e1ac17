#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"

namespace {

constexpr int kMaxX = kScreenWidth - 1;
constexpr int kMaxY = kScreenHeight - 1;

// Hershey glyphs span y -16..16 around their middle line; the text box is that
// height, scaled by 3/8 pixel per unit and size step.
constexpr int kStrokeTop = -16;
constexpr int kStrokeBoxUnits = 32;
constexpr double kStrokeScalePerSize = 3.0 / 8.0;

struct Rect {
  int x1, y1, x2, y2;  // inclusive
  bool empty() const { return x1 > x2 || y1 > y2; }
};

struct GraphicsState {
  std::uint8_t pixels[kScreenWidth * kScreenHeight] = {};
  bool active = false;
  int result = kGraphOk;
  ViewportSettings viewport;
  int color = 15;
  int fillColor = 15;
  TextFont font = TextFont::Default;
  TextDirection direction = TextDirection::Horizontal;
  int size = 1;
  std::string startError;  // the backend's text for the last failed start
};

GraphicsState g;

Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

// Where drawing may land, in screen coordinates.
Rect clipRect() {
  const Rect screen{0, 0, kMaxX, kMaxY};
  if (!g.viewport.clip) return screen;
  return intersect(screen, {g.viewport.x1, g.viewport.y1, g.viewport.x2, g.viewport.y2});
}

// Viewport coordinates to screen coordinates, in 64 bits so that no caller's
// int can overflow on the way.
long long toScreenX(int x) {
  return static_cast<long long>(x) + g.viewport.x1;
}
long long toScreenY(int y) {
  return static_cast<long long>(y) + g.viewport.y1;
}

bool inside(const Rect& r, long long x, long long y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

std::uint8_t& at(long long x, long long y) {
  return g.pixels[y * kScreenWidth + x];
}

// Fills a rectangle given in screen coordinates, cut to the clip rectangle.
void fillScreenRect(long long x1, long long y1, long long x2, long long y2, int color,
                    const Rect& clip) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long long cx1 = std::max<long long>(x1, clip.x1), cx2 = std::min<long long>(x2, clip.x2);
  const long long cy1 = std::max<long long>(y1, clip.y1), cy2 = std::min<long long>(y2, clip.y2);
  if (cx1 > cx2 || cy1 > cy2) return;
  const auto value = static_cast<std::uint8_t>(color);
  if (cx1 == cx2) {  // a column: axes, marks and the integral's shading
    for (std::uint8_t *p = &at(cx1, cy1), *end = &at(cx1, cy2); p <= end; p += kScreenWidth)
      *p = value;
    return;
  }
  for (long long y = cy1; y <= cy2; ++y)
    std::memset(&at(cx1, y), value, static_cast<std::size_t>(cx2 - cx1 + 1));
}

// A line in screen coordinates. The end with the smaller coordinate on the
// major axis is always the start, so the pixels do not depend on the order of
// the ends; the minor coordinate of step k is k * minor / major rounded half
// up. Clipping only shortens the walk over the major axis (the first step's
// offset is computed directly), so it never shifts a pixel.
void drawScreenLine(long long x1, long long y1, long long x2, long long y2, int color,
                    const Rect& clip) {
  if (std::max(x1, x2) < clip.x1 || std::min(x1, x2) > clip.x2 || std::max(y1, y2) < clip.y1 ||
      std::min(y1, y2) > clip.y2)
    return;
  if (y1 == y2 || x1 == x2) {
    fillScreenRect(x1, y1, x2, y2, color, clip);
    return;
  }
  const long long dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
  const bool xMajor = dx >= dy;
  if (xMajor ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const long long minorStep = xMajor ? (y2 > y1 ? 1 : -1) : (x2 > x1 ? 1 : -1);
  const long long start = xMajor ? x1 : y1;
  const long long lo = xMajor ? clip.x1 : clip.y1, hi = xMajor ? clip.x2 : clip.y2;
  const long long kFirst = std::max<long long>(0, lo - start);
  const long long kLast = std::min<long long>(major, hi - start);
  // offset = (2 k minor + major) / (2 major), carried from step to step as a
  // quotient and remainder; 128 bits for the first step, whose k and minor
  // can each approach 2^32 for ends far off the screen.
  const __int128 denominator = static_cast<__int128>(2) * major;
  const __int128 first = static_cast<__int128>(2) * kFirst * minor + major;
  long long offset = static_cast<long long>(first / denominator);
  __int128 remainder = first % denominator;
  for (long long k = kFirst; k <= kLast; ++k) {
    const long long x = xMajor ? x1 + k : x1 + minorStep * offset;
    const long long y = xMajor ? y1 + minorStep * offset : y1 + k;
    if (inside(clip, x, y)) at(x, y) = static_cast<std::uint8_t>(color);
    remainder += 2 * minor;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

int effectiveSize() {
  return std::max(1, g.size);
}

double strokeScale() {
  return effectiveSize() * kStrokeScalePerSize;
}

int strokeUnits(std::string_view text) {
  int units = 0;
  for (char ch : text) {
    const StrokeGlyph& glyph = triplexGlyph(static_cast<std::uint8_t>(ch));
    units += glyph.right - glyph.left;
  }
  return units;
}

// Places a point given along the text (u) and down from the box top (v) into
// screen coordinates, for either direction. length is the text's extent
// along its direction, needed to put a vertical text's start at the bottom.
void placeInBox(long long boxX, long long boxY, double u, double v, int length, long long& x,
                long long& y) {
  if (g.direction == TextDirection::Horizontal) {
    x = boxX + std::llround(u);
    y = boxY + std::llround(v);
  } else {
    x = boxX + std::llround(v);
    y = boxY + length - 1 - std::llround(u);
  }
}

void drawBitmapText(long long boxX, long long boxY, std::string_view text, const Rect& clip) {
  const int n = effectiveSize();
  const int length = 8 * n * static_cast<int>(text.size());
  const auto color = static_cast<std::uint8_t>(g.color);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t* rows = glyph8x8(static_cast<std::uint8_t>(text[i]));
    if (n == 1 && g.direction == TextDirection::Horizontal) {
      // The common case: plain pixels, tested one by one only where the cell
      // is not wholly inside the clip rectangle.
      const long long left = boxX + 8 * static_cast<long long>(i);
      if (left > clip.x2) break;
      if (left + 7 < clip.x1 || boxY + 7 < clip.y1 || boxY > clip.y2) continue;
      const bool whole =
          left >= clip.x1 && left + 7 <= clip.x2 && boxY >= clip.y1 && boxY + 7 <= clip.y2;
      for (int row = 0; row < 8; ++row) {
        if (!rows[row]) continue;
        for (int col = 0; col < 8; ++col)
          if ((rows[row] & (0x80 >> col)) && (whole || inside(clip, left + col, boxY + row)))
            at(left + col, boxY + row) = color;
      }
      continue;
    }
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (!(rows[row] & (0x80 >> col))) continue;
        const double u = (8.0 * static_cast<double>(i) + col) * n;
        long long x, y;
        placeInBox(boxX, boxY, u, row * n, length, x, y);
        // The n x n block of the pixel grows right and down along the text.
        if (g.direction == TextDirection::Horizontal)
          fillScreenRect(x, y, x + n - 1, y + n - 1, g.color, clip);
        else
          fillScreenRect(x, y - n + 1, x + n - 1, y, g.color, clip);
      }
    }
  }
}

void drawStrokedText(long long boxX, long long boxY, std::string_view text, const Rect& clip) {
  const double scale = strokeScale();
  const int length = static_cast<int>(std::lround(strokeUnits(text) * scale));
  double pen = 0;  // in font units along the text
  for (char ch : text) {
    const StrokeGlyph& glyph = triplexGlyph(static_cast<std::uint8_t>(ch));
    bool penDown = false;
    long long lastX = 0, lastY = 0;
    for (std::uint16_t i = 0; i < glyph.count; ++i) {
      const StrokePoint& p = glyph.points[i];
      long long x, y;
      placeInBox(boxX, boxY, (pen + p.x - glyph.left) * scale, (p.y - kStrokeTop) * scale, length,
                 x, y);
      if (penDown)
        drawScreenLine(lastX, lastY, x, y, g.color, clip);
      else if (i + 1 == glyph.count || p.penUp)
        drawScreenLine(x, y, x, y, g.color, clip);  // a stroke of one point
      lastX = x;
      lastY = y;
      penDown = !p.penUp;
    }
    pen += glyph.right - glyph.left;
  }
}

}  // namespace

int registerLinkedDriver(LinkedDriver driver) {
  return static_cast<int>(driver);
}
int registerLinkedFont(LinkedFont font) {
  return static_cast<int>(font);
}

void initGraph(std::string_view /*searchPath*/) {
  std::string error;
  if (!backend().openGraphics(error)) {
    g.result = kGraphNotDetected;
    g.startError = error.empty() ? "No graphics display could be opened" : error;
    return;
  }
  g.active = true;
  setScreenMode(ScreenMode::Graphics);
  graphDefaults();
  clearDevice();
  g.result = kGraphOk;
}

int graphResult() {
  const int code = g.result;
  g.result = kGraphOk;
  return code;
}

std::string graphErrorMsg(int code) {
  switch (code) {
    case kGraphOk:
      return "No error";
    case kGraphNotDetected:
      return g.startError.empty() ? "No graphics display could be opened" : g.startError;
    case kGraphInvalidDriver:
      return "Invalid display driver";
    case kGraphError:
      return "Invalid graphics argument";
    case kGraphInvalidFont:
      return "Invalid stroked font";
    default:
      return "Graphics error " + std::to_string(code);
  }
}

void closeGraph() {
  g.active = false;
  setScreenMode(ScreenMode::Text);
  // The switch to the text mode blanks the screen in light grey on black;
  // the colours the program writes in stay as they were.
  const std::uint8_t attr = textAttr();
  setTextAttr(0x07);
  clrScr();
  setTextAttr(attr);
}

void restoreCrtMode() {
  closeGraph();
}

bool graphicsActive() {
  return g.active;
}

void clearDevice() {
  std::memset(g.pixels, 0, sizeof g.pixels);
  drawingHeartbeat();
}

void graphDefaults() {
  g.viewport = ViewportSettings{};
  g.color = 15;
  g.fillColor = 15;
  g.font = TextFont::Default;
  g.direction = TextDirection::Horizontal;
  g.size = 1;
}

void setViewport(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 < 0 || y1 < 0 || x2 > kMaxX || y2 > kMaxY || x1 > x2 || y1 > y2) {
    g.result = kGraphError;
    return;
  }
  g.viewport = {x1, y1, x2, y2, clip};
}

ViewportSettings getViewSettings() {
  return g.viewport;
}

void clearViewport() {
  const ViewportSettings& v = g.viewport;
  fillScreenRect(v.x1, v.y1, v.x2, v.y2, 0, {0, 0, kMaxX, kMaxY});
  drawingHeartbeat();
}

void setColor(int color) {
  g.color = color & 15;
}
int getColor() {
  return g.color;
}
void setFillStyleSolid(int color) {
  g.fillColor = color & 15;
}

void bar(int x1, int y1, int x2, int y2) {
  fillScreenRect(toScreenX(x1), toScreenY(y1), toScreenX(x2), toScreenY(y2), g.fillColor,
                 clipRect());
  drawingHeartbeat();
}

void rectangle(int x1, int y1, int x2, int y2) {
  const Rect clip = clipRect();
  const long long sx1 = toScreenX(x1), sy1 = toScreenY(y1);
  const long long sx2 = toScreenX(x2), sy2 = toScreenY(y2);
  drawScreenLine(sx1, sy1, sx2, sy1, g.color, clip);
  drawScreenLine(sx1, sy2, sx2, sy2, g.color, clip);
  drawScreenLine(sx1, sy1, sx1, sy2, g.color, clip);
  drawScreenLine(sx2, sy1, sx2, sy2, g.color, clip);
  drawingHeartbeat();
}

void line(int x1, int y1, int x2, int y2) {
  drawScreenLine(toScreenX(x1), toScreenY(y1), toScreenX(x2), toScreenY(y2), g.color, clipRect());
  drawingHeartbeat();
}

int getPixel(int x, int y) {
  const long long sx = toScreenX(x), sy = toScreenY(y);
  if (!inside({0, 0, kMaxX, kMaxY}, sx, sy)) return 0;
  return at(sx, sy);
}

void putPixel(int x, int y, int color) {
  const long long sx = toScreenX(x), sy = toScreenY(y);
  const ViewportSettings& v = g.viewport;
  const bool visible = v.clip ? sx >= v.x1 && sx <= v.x2 && sy >= v.y1 && sy <= v.y2
                              : sx >= 0 && sx <= kMaxX && sy >= 0 && sy <= kMaxY;
  if (visible) at(sx, sy) = static_cast<std::uint8_t>(color & 15);
  drawingHeartbeat();
}

unsigned imageSize(int x1, int y1, int x2, int y2) {
  const long long w = std::llabs(static_cast<long long>(x2) - x1) + 1;
  const long long h = std::llabs(static_cast<long long>(y2) - y1) + 1;
  if (w > 0xFFFF || h > 0xFFFF) return 0;
  return static_cast<unsigned>(4 + w * h);
}

void getImage(int x1, int y1, int x2, int y2, std::uint8_t* buffer) {
  if (imageSize(x1, y1, x2, y2) == 0) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long long w = static_cast<long long>(x2) - x1 + 1, h = static_cast<long long>(y2) - y1 + 1;
  buffer[0] = static_cast<std::uint8_t>(w & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(w >> 8);
  buffer[2] = static_cast<std::uint8_t>(h & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(h >> 8);
  std::uint8_t* out = buffer + 4;
  const Rect screen{0, 0, kMaxX, kMaxY};
  for (long long row = 0; row < h; ++row) {
    for (long long col = 0; col < w; ++col) {
      const long long sx = toScreenX(x1) + col, sy = toScreenY(y1) + row;
      *out++ = inside(screen, sx, sy) ? at(sx, sy) : 0;
    }
  }
}

void putImage(int x, int y, const std::uint8_t* buffer, PutMode mode) {
  const int w = buffer[0] | (buffer[1] << 8);
  const int h = buffer[2] | (buffer[3] << 8);
  const long long left = toScreenX(x), top = toScreenY(y);
  const Rect clip = clipRect();
  const long long cx1 = std::max<long long>(left, clip.x1);
  const long long cx2 = std::min<long long>(left + w - 1, clip.x2);
  const long long cy1 = std::max<long long>(top, clip.y1);
  const long long cy2 = std::min<long long>(top + h - 1, clip.y2);
  if (cx1 > cx2 || cy1 > cy2) return;
  for (long long sy = cy1; sy <= cy2; ++sy) {
    const std::uint8_t* src = buffer + 4 + (sy - top) * w + (cx1 - left);
    std::uint8_t* dst = &at(cx1, sy);
    for (long long sx = cx1; sx <= cx2; ++sx, ++src, ++dst)
      *dst = mode == PutMode::Xor ? static_cast<std::uint8_t>((*dst ^ *src) & 15) : (*src & 15);
  }
  drawingHeartbeat();
}

void outTextXY(int x, int y, std::string_view text) {
  const Rect clip = clipRect();
  if (text.empty() || clip.empty()) return;
  if (g.font == TextFont::Triplex)
    drawStrokedText(toScreenX(x), toScreenY(y), text, clip);
  else
    drawBitmapText(toScreenX(x), toScreenY(y), text, clip);
  drawingHeartbeat();
}

void setTextStyle(TextFont font, TextDirection direction, int size) {
  g.font = font;
  g.direction = direction;
  g.size = size;
}

int textWidth(std::string_view text) {
  if (g.font == TextFont::Triplex)
    return static_cast<int>(std::lround(strokeUnits(text) * strokeScale()));
  return 8 * effectiveSize() * static_cast<int>(text.size());
}

int textHeight(std::string_view /*text*/) {
  if (g.font == TextFont::Triplex)
    return static_cast<int>(std::lround(kStrokeBoxUnits * strokeScale()));
  return 8 * effectiveSize();
}

int getMaxX() {
  return kMaxX;
}
int getMaxY() {
  return kMaxY;
}

const std::uint8_t* framebuffer() {
  return g.pixels;
}

void resetGraphics() {
  std::memset(g.pixels, 0, sizeof g.pixels);
  g.active = false;
  g.result = kGraphOk;
  g.startError.clear();
  graphDefaults();
}
