// Stub: replaced by the evaluator.
#include "expr/evaluator.h"
double evaluate(std::string_view, bool& syntaxError, bool&, bool&) { syntaxError = false; return 0; }
