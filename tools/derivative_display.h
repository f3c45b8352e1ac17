// "F6 Derivata": the derivative of the current function on the status row,
// or a refusal message, until a key is waiting. Nothing here fails: every
// refusal is one of the two messages below.
#pragma once

#include <string>
#include <string_view>

#include "deriv/simplify.h"  // kCannotDerive, shown like a derivative

// The texts of the derivative on the status row.
inline constexpr std::string_view kDerivativePrefix = "Derivata: ";
inline constexpr std::string_view kCannotShow =
    "Non riesco a visualizzare la derivata. Premi un tasto...";

// The limits of what is derived and shown.
inline constexpr int kMaxShownX = 6;
inline constexpr int kMaxShownSlashes = 3;
inline constexpr int kMaxDerivativeWidth = 550;  // pixels, in the text style in force

// text is written only when the derivative was computed; shown tells whether
// it fits the status row (a refusal from derivativeText is shown too).
void deriveForDisplay(const std::string& expr, std::string& text, bool& shown);
// The status row text for expr after F6: kDerivativePrefix and the derivative,
// or kCannotShow.
std::string derivativeStatus(const std::string& expr);
void showDerivative();
