// The web backend: the program in a page, built with emscripten. The screen
// goes into the page's 640x480 canvas (id "screen"), keys and left presses
// come from the page's own events, a square-wave tone plays through Web
// Audio, and F12 offers the capture as a download. The program keeps its
// blocking control flow (ASYNCIFY): every wait sleeps on a promise that an
// event or a timer the screen needs (a blink, a key repeat) settles, and
// long drawing yields to the browser at least 30 times a second. Nothing here
// fails: graphics always start.
#pragma once

#include <memory>

#include "platform/backend.h"

// One backend per run: it listens to the page's events while it lives.
std::unique_ptr<Backend> makeWebBackend();

// Shows "the program has ended" over the canvas and sleeps until the user
// asks for a fresh run.
void waitForRestart();
