// Evaluates an expression text by recursive descent, computing as it reads.
// Never fails: it always returns a finite value and reports through three
// flags that belong to the caller. syntaxError is written by every call;
// defined is only ever cleared (the caller sets it first); divisionByZero is
// only ever set (the caller clears it first).
#pragma once

#include <string_view>

double evaluate(std::string_view text, bool& syntaxError, bool& defined, bool& divisionByZero);
