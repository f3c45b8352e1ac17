/*
 * Integer arithmetic that fits the 4:3 picture into an output and converts points both ways, plus
 * the timing of one held key. Both conversions take a rectangle from letterbox, so points must be
 * in the units of the size it was given. startKeyRepeat arms the repeat, dueKeyRepeat is polled
 * with the current time and moves it on, and stopKeyRepeat disarms it.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"

namespace {

constexpr RepeatRate kDefaultRepeat{500, 100};  // about 10 keys a second
constexpr RepeatRate kFastRepeat{250, 33};      // 30 keys a second

}  // namespace

PictureRect letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  PictureRect picture;
  // Cross-multiplied to avoid rounding: 1920x1080 gives 5760 > 4320, so height limits and the
  // picture is 1440x1080 at x 240.
  if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
    picture.h = height;
    picture.w = static_cast<int>(static_cast<long long>(height) * 4 / 3);
  } else {
    picture.w = width;
    picture.h = static_cast<int>(static_cast<long long>(width) * 3 / 4);
  }
  picture.x = (width - picture.w) / 2;
  picture.y = (height - picture.h) / 2;
  return picture;
}

int startScale(int usableWidth, int usableHeight) {
  return std::max(1, std::min(usableWidth / kScreenWidth, usableHeight / kScreenHeight));
}

bool windowToScreen(const PictureRect& picture, int x, int y, int& screenX, int& screenY) {
  const long long dx = static_cast<long long>(x) - picture.x;
  const long long dy = static_cast<long long>(y) - picture.y;
  if (picture.w <= 0 || picture.h <= 0 || dx < 0 || dy < 0 || dx >= picture.w || dy >= picture.h)
    return false;
  // The screen pixel under the middle of the output pixel.
  screenX = static_cast<int>((2 * dx + 1) * kScreenWidth / (2LL * picture.w));
  screenY = static_cast<int>((2 * dy + 1) * kScreenHeight / (2LL * picture.h));
  return true;
}

void screenToWindow(const PictureRect& picture, int screenX, int screenY, int& x, int& y) {
  // Aims at the pixel's middle so windowToScreen leads back to it: at width 1280, pixel 1 gives
  // offset 3, which maps to 1 again.
  x = picture.x + static_cast<int>((2LL * screenX + 1) * picture.w / (2 * kScreenWidth));
  y = picture.y + static_cast<int>((2LL * screenY + 1) * picture.h / (2 * kScreenHeight));
}

RepeatRate keyRepeatRate(bool fast) {
  return fast ? kFastRepeat : kDefaultRepeat;
}

void startKeyRepeat(KeyRepeat& repeat, int key, const std::string& codes, long long nowMs,
                    int delayMs) {
  repeat.key = key;
  repeat.codes = codes;
  repeat.nextMs = nowMs + delayMs;
}

void stopKeyRepeat(KeyRepeat& repeat, int key) {
  // With two keys down, releasing the older one must not end the newer one's repeat.
  if (repeat.key != key) return;
  repeat.key = -1;
  repeat.codes.clear();
}

long long keyRepeatDueMs(const KeyRepeat& repeat) {
  // A held key may have no codes until its text arrives; it must not count as due.
  return repeat.key < 0 || repeat.codes.empty() ? -1 : repeat.nextMs;
}

std::string dueKeyRepeat(KeyRepeat& repeat, long long nowMs, int intervalMs) {
  if (keyRepeatDueMs(repeat) < 0 || nowMs < repeat.nextMs) return {};
  repeat.nextMs += intervalMs;
  // With interval 33 and a repeat due at 1000, a poll at 1010 schedules 1033, but one at 1100
  // restarts from now, at 1133.
  if (repeat.nextMs <= nowMs) repeat.nextMs = nowMs + intervalMs;
  return repeat.codes;
}

std::string captureFileName(const std::tm& localTime) {
  char name[96];  // room for any int the fields could hold
  std::snprintf(name, sizeof name, "grafelio-%04d%02d%02d-%02d%02d%02d.png",
                localTime.tm_year + 1900, localTime.tm_mon + 1, localTime.tm_mday,
                localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  return name;
}
