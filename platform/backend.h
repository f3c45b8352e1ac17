// The two ways the program can run: in a window (SDL) or headless (input
// from a script, screens into memory). The rest of the program never asks
// which one runs; the graphics, console, keyboard and mouse code call the
// backend only through this interface. Backends report the end of the
// program by throwing ProgramExit (program_exit.h).
#pragma once

#include <string>

enum class ScreenMode { Text, Graphics };
enum class PollMode { Peek, Idle, Block };

struct Backend {
  virtual ~Backend() = default;
  // A graphics start: false with an error text when the display cannot be
  // opened.
  virtual bool openGraphics(std::string& error) = 0;
  // The keyboard queue is empty. Peek: deliver what input has arrived and
  // return at once (headless applies its next script line); drawing work
  // that looks at the keyboard goes on at full speed. Idle: the program looks
  // again with nothing drawn since its last look, so it waits at a prompt:
  // sleep until input arrives (a key, a mouse press, the window's own events
  // such as expose, resize or close) or the screen needs a timed change (a
  // blink, a key repeat), deliver it and return; headless, the same as Peek.
  // Block: return only once a key is queued.
  virtual void pollInput(PollMode mode) = 0;
  // The keyboard buffer is about to be emptied: move input that has already
  // arrived into it, without waiting (the window pumps its events). This is
  // no poll: headless, the script does not move on.
  virtual void gatherInput() {}
  virtual void delay(int ms) = 0;
  virtual void tone(int hz) = 0;
  virtual void silence() = 0;
  // Called often during long drawing work so that the window can present
  // progressively and stay responsive. Must be cheap.
  virtual void drawingProgress() {}
  // Milliseconds since the backend started (virtual time headless).
  virtual long long now() = 0;
  // A run of the program on this backend begins: the platform has just been
  // reset and this backend set (runOnBackend in platform.h).
  virtual void runStarts() {}
};

// The current backend. Until one is set (and after setBackend(nullptr)) a
// stand-in answers: graphics start, time stands still, and any wait for input
// ends the program with exit code 3, so that a test that reads a key by
// mistake fails instead of hanging.
Backend& backend();
void setBackend(Backend* backend);

ScreenMode screenMode();
void setScreenMode(ScreenMode mode);

// Cheap: counts calls and hands over to the backend every few thousand.
void drawingHeartbeat();
// The calls of drawingHeartbeat so far: the keyboard tells a prompt's waiting
// loop (no drawing between two looks) from drawing work.
unsigned long long drawingCalls();
// The count starts again from 0, as at program start.
void resetDrawingHeartbeat();
