// The scenario fixture lives in tests/common/scenario.h; this name stays for
// the command tests that include it by its old path.
#pragma once

#include "tests/common/scenario.h"
