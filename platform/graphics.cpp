// Stub: replaced by the real graphics layer.
#include "platform/graphics.h"
static std::uint8_t fb[kScreenWidth * kScreenHeight];
static ViewportSettings vp;
static int color = 15;
int registerLinkedDriver(LinkedDriver d) { return static_cast<int>(d); }
int registerLinkedFont(LinkedFont f) { return static_cast<int>(f); }
void initGraph(std::string_view) {}
int graphResult() { return 0; }
std::string graphErrorMsg(int) { return "No error"; }
void closeGraph() {}
void restoreCrtMode() {}
bool graphicsActive() { return true; }
void clearDevice() {}
void graphDefaults() {}
void setViewport(int x1, int y1, int x2, int y2, bool clip) { vp = {x1, y1, x2, y2, clip}; }
ViewportSettings getViewSettings() { return vp; }
void clearViewport() {}
void setColor(int c) { color = c; }
int getColor() { return color; }
void setFillStyleSolid(int) {}
void bar(int, int, int, int) {}
void rectangle(int, int, int, int) {}
void line(int, int, int, int) {}
int getPixel(int, int) { return 0; }
void putPixel(int, int, int) {}
unsigned imageSize(int x1, int y1, int x2, int y2) { return 4 + (x2 - x1 + 1) * (y2 - y1 + 1); }
void getImage(int, int, int, int, std::uint8_t*) {}
void putImage(int, int, const std::uint8_t*, PutMode) {}
void outTextXY(int, int, std::string_view) {}
void setTextStyle(TextFont, TextDirection, int) {}
int textWidth(std::string_view t) { return 8 * static_cast<int>(t.size()); }
int textHeight(std::string_view) { return 8; }
int getMaxX() { return kScreenWidth - 1; }
int getMaxY() { return kScreenHeight - 1; }
const std::uint8_t* framebuffer() { return fb; }
