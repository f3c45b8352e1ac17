// The main program: start-up, the first function, the main loop and its zoom
// loop, and the two routines every fresh plot goes through. Ends by returning
// its exit code (0 after "F1 Exit") or by a ProgramExit from below.
#pragma once

// Base view, then plot; on a plot failure a new function is asked for, until
// one plots.
void resetView();
// Function entry, base parameters, graphics again, resetView.
void newFunction();
// The whole program on the current backend; answers the exit code.
int runProgram();
