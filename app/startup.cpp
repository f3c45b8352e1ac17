// Stub: replaced by the start-up.
#include "app/startup.h"
#include "platform/program_exit.h"
void registerLinkedGraphics() {}
void abortStartup(const std::string& name) { throw ProgramExit{1, name}; }
void startGraphics() {}
void makeCursorImage() {}
void showTitle() {}
void setKeyboardRate() {}
