// What the window backend asks the window system itself, past SDL: the size
// a window really has. False when the system cannot be asked (only X11 can).
#pragma once

#include <SDL.h>

// SDL's own record of the size can be wrong: without a window manager it
// takes a full-screen request as done although nobody carried it out.
bool systemWindowSize(SDL_Window* window, int& width, int& height);
