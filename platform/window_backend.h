// The window backend: one SDL window showing the graphics screen or the text
// screen (stretched to 4:3), keys and mouse from SDL, a square-wave tone
// through SDL audio. Waits sleep on the event queue; long drawing presents
// progressively. Closing the window (or SIGINT/SIGTERM) ends the program with
// exit code 0. When no display can be opened, graphics start fails.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

std::unique_ptr<Backend> makeWindowBackend();

// Shows the current screen in the window at once, whatever the frame pacing;
// false when backend is not a window backend or its window is not open.
// For measuring the cost of a present.
bool presentWindowNow(Backend& backend);
