// Stub: replaced by the script command.
#include <cstdio>
#include "app/commands.h"
int scriptCommand(const Args&) { std::fputs("grafelio: script is not available yet\n", stderr); return 2; }
