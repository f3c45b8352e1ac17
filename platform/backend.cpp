// Stub: replaced by the real backend registry.
#include "platform/backend.h"
static Backend* current = nullptr;
Backend& backend() { return *current; }
void setBackend(Backend* b) { current = b; }
static ScreenMode mode = ScreenMode::Text;
ScreenMode screenMode() { return mode; }
void setScreenMode(ScreenMode m) { mode = m; }
void drawingHeartbeat() {}
