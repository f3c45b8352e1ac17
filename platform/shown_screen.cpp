/*
 * Compares the live screen with a caller-owned record of the last one shown, so a backend can skip
 * drawing when nothing changed. showCurrentScreen renders and records together; screenDiffers
 * measures later screens against that record, and nextBlinkMs reads the blink flag both of them
 * maintain.
 */
#include "platform/shown_screen.h"

#include <cstddef>
#include <cstring>

#include "platform/graphics.h"

namespace {

// Columns and rows count from 1, so (1, 1) gives 0 and (3, 2) gives kTextColumns + 2.
std::size_t cellIndex(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kTextColumns + column - 1);
}

}  // namespace

bool screenDiffers(ShownScreen& shown, long long ticks) {
  const ScreenMode mode = screenMode();
  // Must come first: the frame or cells recorded under another mode are stale or empty.
  if (!shown.any || mode != shown.mode) return true;
  if (mode == ScreenMode::Graphics)
    return std::memcmp(framebuffer(), shown.frame.data(), shown.frame.size()) != 0;
  bool differs = whereX() != shown.cursorX || whereY() != shown.cursorY;
  bool blinking = false;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = textCell(column, row);
      const TextCell& was = shown.cells[cellIndex(column, row)];
      // No early exit on a difference, since the blink flag needs every cell scanned.
      differs = differs || cell.ch != was.ch || cell.attr != was.attr;
      blinking = blinking || (cell.attr & kBlink) != 0;
    }
  }
  shown.blinkingCells = blinking;
  // The phase counts only while some cell blinks; otherwise an idle screen would be redrawn at
  // each phase change.
  return differs || (blinking && blinkLitAt(ticks) != shown.blinkLit);
}

void rememberScreen(ShownScreen& shown, bool lit) {
  shown.any = true;
  shown.mode = screenMode();
  shown.blinkLit = lit;
  if (shown.mode == ScreenMode::Graphics) {
    shown.frame.assign(framebuffer(), framebuffer() + kScreenWidth * kScreenHeight);
    // The text fields keep their old values here, which is why nextBlinkMs checks the mode before
    // the flag.
    return;
  }
  bool blinking = false;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = textCell(column, row);
      shown.cells[cellIndex(column, row)] = cell;
      blinking = blinking || (cell.attr & kBlink) != 0;
    }
  }
  shown.blinkingCells = blinking;
  shown.cursorX = whereX();
  shown.cursorY = whereY();
}

IndexedImage showCurrentScreen(ShownScreen& shown, long long ticks) {
  // One phase value serves both drawing and record, so they cannot disagree.
  const bool lit = blinkLitAt(ticks);
  IndexedImage image = renderCurrentScreen(lit);
  rememberScreen(shown, lit);
  if (shown.mode == ScreenMode::Text) drawTextCursor(image);
  return image;
}

long long nextBlinkMs(const ShownScreen& shown, long long ticks) {
  if (screenMode() != ScreenMode::Text || !shown.blinkingCells) return -1;
  // Strictly after ticks: 300 / 267 is 1, giving 534, and 267 itself also gives 534.
  return (ticks / kBlinkPhaseMs + 1) * kBlinkPhaseMs;
}
