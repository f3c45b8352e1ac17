// Stub: replaced by the window command.
#include <cstdio>
#include "app/commands.h"
int windowCommand(const Args&) { std::fputs("grafelio: window is not available yet\n", stderr); return 2; }
