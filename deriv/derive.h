// The derivative of a function text as text, built by template rules while
// the text is scanned once from left to right. Never fails outright: an
// output that fills its capacity sets derivationFailed.
#pragma once

#include <string>
#include <string_view>

extern bool derivationFailed;

std::string derive(std::string_view text);
std::string leftOperand(std::string_view text, int p);
std::string rightOperand(std::string_view text, int p);
std::string argumentText(std::string_view text, int p);
