// Kept apart from window_backend.cpp: Xlib's macros (None, Bool, Status...)
// would clash with the program's own names.
#include "platform/window_system.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

bool systemWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
      width = attributes.width;
      height = attributes.height;
      return true;
    }
  }
#else
  (void)window, (void)width, (void)height;
#endif
  return false;
}
