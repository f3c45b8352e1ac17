// Stub: replaced by the SDL window backend.
#include "platform/window_backend.h"
std::unique_ptr<Backend> makeWindowBackend() { return nullptr; }
