// Start-up: registration of the linked drivers and fonts with a trial start,
// the graphics start (with its failure box), the cross-hair picture, the
// title screen and the keyboard repeat. Failures end the program with exit
// code kStartupFailureCode by throwing ProgramExit.
#pragma once

#include <string>

// The exit code of a failed graphics start.
inline constexpr int kStartupFailureCode = 1;

void registerLinkedGraphics();
[[noreturn]] void abortStartup(const std::string& name);
void startGraphics();
void makeCursorImage();
void showTitle();
void setKeyboardRate();
