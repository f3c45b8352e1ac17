// Graphics screen: a 640x480 framebuffer of palette indices 0..15 with a
// viewport, a drawing colour, a solid fill, an 8x8 bitmap font and a stroked
// font. Every primitive clips to the viewport first and never writes outside
// the screen. Failures of start-up and registration are reported through
// result codes (0 is success, negative is failure) and their texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Result codes of the graphics system.
inline constexpr int kGraphOk = 0;
inline constexpr int kGraphNotDetected = -2;    // no display could be opened
inline constexpr int kGraphInvalidDriver = -4;  // a registration was refused
inline constexpr int kGraphError = -11;  // an invalid argument, such as a viewport off the screen
inline constexpr int kGraphInvalidFont = -13;

enum class PutMode { Copy, Xor };
enum class TextFont { Default, Triplex };
enum class TextDirection { Horizontal, Vertical };

struct ViewportSettings {
  int x1 = 0, y1 = 0, x2 = kScreenWidth - 1, y2 = kScreenHeight - 1;
  bool clip = true;
};

// Registration of the linked-in drivers and fonts. Answers a driver or font
// number (>= 0) on success, a negative result code on failure.
enum class LinkedDriver { Cga, EgaVga, Herc, Att, Pc3270 };
enum class LinkedFont { Gothic, SansSerif, Small, Triplex };
int registerLinkedDriver(LinkedDriver driver);
int registerLinkedFont(LinkedFont font);

// Starts graphics (detection is automatic; searchPath is accepted and
// ignored, since nothing is ever loaded from disk). On success the screen is
// cleared, at the defaults, and graphResult() is 0.
void initGraph(std::string_view searchPath);
int graphResult();  // code of the last operation, then reset to 0
std::string graphErrorMsg(int code);
void closeGraph();      // back to the text screen (cleared, cursor home)
void restoreCrtMode();  // same as closeGraph for this system
bool graphicsActive();

void clearDevice();    // whole screen to colour 0, current position (0, 0)
void graphDefaults();  // full-screen viewport with clipping, colour 15,
                       // solid fill 15, default font, copy mode
// Corners outside the screen or in the wrong order leave the viewport as it
// was and set the result code to kGraphError.
void setViewport(int x1, int y1, int x2, int y2, bool clip);
ViewportSettings getViewSettings();
void clearViewport();  // the viewport to colour 0, clipping or not

// Keeps the viewport it was made in and sets it again when it goes out of
// scope, whatever the code between changed.
class ViewportSaver {
 public:
  ViewportSaver() : saved_(getViewSettings()) {}
  ~ViewportSaver() { setViewport(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.clip); }
  ViewportSaver(const ViewportSaver&) = delete;
  ViewportSaver& operator=(const ViewportSaver&) = delete;

 private:
  ViewportSettings saved_;
};

// Colours are taken modulo 16.
void setColor(int color);
int getColor();
void setFillStyleSolid(int color);

// Coordinates below are relative to the viewport; with clipping nothing is
// drawn outside it, without clipping nothing outside the screen. Corners may
// come in either order.
void bar(int x1, int y1, int x2, int y2);        // filled, corners included, no outline
void rectangle(int x1, int y1, int x2, int y2);  // outline in the drawing colour
// Both end points drawn; the same pixels whichever end comes first, and the
// same pixels inside the clip rectangle whatever is cut away.
void line(int x1, int y1, int x2, int y2);
int getPixel(int x, int y);  // 0 outside the screen; never clipped
void putPixel(int x, int y, int color);

// Images: a 4-byte header (width, height as little-endian 16-bit) followed by
// one byte per pixel, row by row. imageSize answers 0 for a rectangle wider or
// taller than 65535 pixels, which cannot be saved. getImage reads the screen
// unclipped (0 outside it); putImage clips like the other primitives.
unsigned imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, std::uint8_t* buffer);
void putImage(int x, int y, const std::uint8_t* buffer, PutMode mode);

// Text in code page 437 bytes, placed by its top-left corner. Only the pixels
// of the glyphs are drawn, in the drawing colour. The default font is 8x8
// pixels per character at size 1 (sizes 0 and 1 are the same), each pixel an
// n x n block at size n. The triplex font draws strokes of Hershey glyphs
// (printable ASCII; other bytes as blanks) in a box 12 pixels high per size
// step, 48 at size 4. Vertical text reads upwards, its first character at the
// bottom of a box whose top-left corner is (x, y).
void outTextXY(int x, int y, std::string_view text);
void setTextStyle(TextFont font, TextDirection direction, int size);
int textWidth(std::string_view text);  // along the text, in the current style
int textHeight(std::string_view text);

int getMaxX();  // 639
int getMaxY();  // 479

// The framebuffer as the screen shows it, kScreenWidth * kScreenHeight
// palette indices, row by row.
const std::uint8_t* framebuffer();

// As at program start: graphics closed, framebuffer black, defaults set.
void resetGraphics();
