// What a backend last put on view (the mode, the blink phase, the graphics
// frame or the text cells and cursor) and whether the screen now differs from
// it. Reads the console and the framebuffer only; nothing here can fail.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/render.h"

inline constexpr int kBlinkPhaseMs = 267;  // VGA blink: lit 267 ms, off 267 ms

// Whether blinking cells show their character at ticks (ms).
inline bool blinkLitAt(long long ticks) {
  return (ticks / kBlinkPhaseMs) % 2 == 0;
}

struct ShownScreen {
  bool any = false;  // nothing shown yet: every screen differs
  ScreenMode mode = ScreenMode::Text;
  bool blinkLit = true;
  std::vector<std::uint8_t> frame;  // the graphics framebuffer, in Graphics mode
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int cursorX = 0, cursorY = 0;
  bool blinkingCells = false;  // a shown text cell blinks: the blink phase matters
};

// True when the current screen, drawn at ticks, would not look as shown does.
// In text mode it also brings shown.blinkingCells up to date.
bool screenDiffers(ShownScreen& shown, long long ticks);
// Records the current screen as shown, drawn in blink phase lit.
void rememberScreen(ShownScreen& shown, bool lit);
// The current screen as a backend puts it on view at ticks, recorded as
// shown: in the blink phase of ticks and, in text mode, with a steady cursor
// (a blinking one would keep an idle screen presenting).
IndexedImage showCurrentScreen(ShownScreen& shown, long long ticks);
// When the screen next changes by itself, at ticks: the next blink phase
// while a shown text cell blinks; -1 when it does not.
long long nextBlinkMs(const ShownScreen& shown, long long ticks);
