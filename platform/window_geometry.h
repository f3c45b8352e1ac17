// The display-free pieces of the backends that show the screen on a desktop
// or a page: where the 640x480 picture stands in an output, how a point maps
// to a screen pixel and back, the program's own key repeat, the file name of
// a capture. Plain arithmetic: nothing here can fail.
#pragma once

#include <ctime>
#include <string>

// The largest 4:3 rectangle centred in an output of width x height: the
// picture, with black bars beside or above and below it.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};
PictureRect letterbox(int width, int height);

// The largest whole multiple of 640x480 that fits in the usable desktop
// area, at least 1.
int startScale(int usableWidth, int usableHeight);

// A point of the output as a pixel of the 640x480 screen (the text screen's
// 400 lines are shown over the same 480): false outside the picture.
bool windowToScreen(const PictureRect& picture, int x, int y, int& screenX, int& screenY);
// The point of the output at the middle of a screen pixel.
void screenToWindow(const PictureRect& picture, int screenX, int screenY, int& x, int& y);

// The key repeat as the keyboard is set (keyboard.h's typematicFast): the
// delay before the first repeat and the interval between repeats.
struct RepeatRate {
  int delayMs = 0, intervalMs = 0;
};
RepeatRate keyRepeatRate(bool fast);

// The backend's own key repeat: the codes of the key held down come again
// after the repeat delay, then once per repeat interval. A poll that comes
// late gets one repeat, not the whole backlog.
struct KeyRepeat {
  int key = -1;       // the held key, in the backend's own numbering; -1: none
  std::string codes;  // what one press of it delivers
  long long nextMs = 0;
};
void startKeyRepeat(KeyRepeat& repeat, int key, const std::string& codes, long long nowMs,
                    int delayMs);
void stopKeyRepeat(KeyRepeat& repeat, int key);  // a release of another key changes nothing
// The codes to deliver at nowMs: empty when nothing is held or not yet due.
std::string dueKeyRepeat(KeyRepeat& repeat, long long nowMs, int intervalMs);
// When the held key next repeats; -1 when none is held.
long long keyRepeatDueMs(const KeyRepeat& repeat);

// grafelio-YYYYMMDD-HHMMSS.png for the local time of a capture.
std::string captureFileName(const std::tm& localTime);
