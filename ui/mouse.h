// The five mouse operations, over the mouse driver's register interface.
// mouseReadPress reports the most recent left-button press, (0, 0) after a
// reset until the first press. Nothing here can fail.
#pragma once

#include "platform/mouse_driver.h"

extern MouseRegs mouseRegs;

void mouseReset();
void mouseShow();
void mouseHide();
void mouseSetPos(int x, int y);
void mouseReadPress(int& x, int& y);
// Whether the left button was pressed since the last look (a mouseReset or
// a mouseReadPress counts as one), wherever it was.
bool mousePressedSinceLastLook();

// mouseReset, mouseSetPos at home (the screen centre) and mouseShow, as a bar
// starts its wait.
void mouseResetAtHome();
