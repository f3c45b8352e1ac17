// Stub: replaced by the number texts.
#include "expr/number_text.h"
#include <cmath>
std::string formatReal(double, int) { return " 0.0000000000E+00"; }
std::string formatReal(double, int, int) { return "0"; }
std::string substituteX(std::string_view text, std::string_view) { return std::string(text); }
bool textToReal(std::string_view, double& value) { value = 0; return false; }
double roundHalfAway(double v) { return std::round(v); }
