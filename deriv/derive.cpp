// Stub: replaced by the derivative engine.
#include "deriv/derive.h"
bool derivationFailed = false;
std::string derive(std::string_view) { return "0"; }
std::string leftOperand(std::string_view, int) { return ""; }
std::string rightOperand(std::string_view, int) { return ""; }
std::string argumentText(std::string_view, int) { return ""; }
