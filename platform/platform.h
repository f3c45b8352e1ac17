// The platform layer as a whole: putting every part of it back as at program
// start, and running the program on a backend. Neither can fail; the end of
// the program (a ProgramExit) becomes the run's exit code and message.
#pragma once

#include <functional>
#include <string>

#include "platform/backend.h"

// Every part of the platform layer as at program start: blank text screen
// and framebuffer, graphics closed, default colours and styles, empty key
// queue with the default repeat, mouse reset, text screen shown.
void resetPlatform();

// Runs program (normally the whole program) on backend and answers its exit
// code: the platform is reset, backend is set and told that a run begins,
// then program runs. A ProgramExit ends the run with its code, and its
// message is left in message. The backend that was set before is set again
// on every way out, also when program throws something else, which passes
// on to the caller.
int runOnBackend(Backend& backend, const std::function<int()>& program, std::string& message);
