// Textual clean-up of a raw derivative and the derivative text shown to the
// user ("Non posso derivare" when the engine refuses).
#pragma once

#include <string>

void simplify(std::string& text);
std::string derivativeText(const std::string& expr);
