// The window backend: one SDL window showing the graphics screen or the text
// screen (stretched to 4:3), keys and mouse from SDL, a square-wave tone
// through SDL audio. Waits sleep on the event queue; long drawing presents
// progressively. Closing the window (or SIGINT/SIGTERM) ends the program with
// exit code 0. When no display can be opened, graphics start fails.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "platform/backend.h"

std::unique_ptr<Backend> makeWindowBackend();

// Shows the current screen in the window at once, whatever the frame pacing;
// false when backend is not a window backend or its window is not open.
// For measuring the cost of a present.
bool presentWindowNow(Backend& backend);

// The pieces below need no display; the backend is built from them.

// The largest 4:3 rectangle centred in an output of width x height: the
// picture, with black bars beside or above and below it.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};
PictureRect letterbox(int width, int height);

// The largest whole multiple of 640x480 that fits in the usable desktop
// area, at least 1.
int startScale(int usableWidth, int usableHeight);

// A point of the window as a pixel of the 640x480 screen (the text screen's
// 400 lines are shown over the same 480): false outside the picture.
bool windowToScreen(const PictureRect& picture, int x, int y, int& screenX, int& screenY);
// The point of the window at the middle of a screen pixel.
void screenToWindow(const PictureRect& picture, int screenX, int screenY, int& x, int& y);

// The window's own key repeat: the codes of the key held down come again
// after the repeat delay, then once per repeat interval. A poll that comes
// late gets one repeat, not the whole backlog.
struct KeyRepeat {
  int key = -1;       // the held key (an SDL scan code); -1: none
  std::string codes;  // what one press of it delivers
  long long nextMs = 0;
};
void startKeyRepeat(KeyRepeat& repeat, int key, const std::string& codes, long long nowMs,
                    int delayMs);
void stopKeyRepeat(KeyRepeat& repeat, int key);  // a release of another key changes nothing
// The codes to deliver at nowMs: empty when nothing is held or not yet due.
std::string dueKeyRepeat(KeyRepeat& repeat, long long nowMs, int intervalMs);

// grafelio-YYYYMMDD-HHMMSS.png for the local time of a capture.
std::string captureFileName(const std::tm& localTime);
