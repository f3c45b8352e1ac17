// "F6 Derivata": the derivative of the current function on the status row,
// or a refusal message, until a key is waiting.
#pragma once

#include <string>

void deriveForDisplay(const std::string& expr, std::string& text, bool& shown);
void showDerivative();
