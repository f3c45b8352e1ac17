// Stub: replaced by the derivative display.
#include "deriv/derivative_display.h"
void deriveForDisplay(const std::string&, std::string& text, bool& shown) { text = "0"; shown = true; }
void showDerivative() {}
