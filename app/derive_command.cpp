// Stub: replaced by the derive command.
#include <cstdio>
#include "app/commands.h"
int deriveCommand(const Args&) { std::fputs("grafelio: derive is not available yet\n", stderr); return 2; }
