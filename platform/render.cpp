// Stub: replaced by the real renderer.
#include "platform/render.h"
const std::array<Rgb, 16>& palette() { static std::array<Rgb, 16> p{}; return p; }
IndexedImage renderTextScreen(bool) { return {}; }
IndexedImage renderGraphicsScreen() { return {}; }
IndexedImage renderCurrentScreen(bool) { return {}; }
bool writePng(const std::string&, const IndexedImage&) { return false; }
