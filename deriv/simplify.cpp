// Stub: replaced by the simplifier.
#include "deriv/simplify.h"
void simplify(std::string&) {}
std::string derivativeText(const std::string&) { return "0"; }
