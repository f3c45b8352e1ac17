// Start-up: registration of the linked drivers and fonts with a trial start,
// the graphics start (with its failure box), the cross-hair picture, the
// title screen and the keyboard repeat. Failures end the program with exit
// code 1 by throwing ProgramExit.
#pragma once

#include <string>

void registerLinkedGraphics();
[[noreturn]] void abortStartup(const std::string& name);
void startGraphics();
void makeCursorImage();
void showTitle();
void setKeyboardRate();
