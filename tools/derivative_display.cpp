#include "tools/derivative_display.h"

#include <algorithm>

#include "deriv/simplify.h"
#include "model/state.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/menu.h"

void deriveForDisplay(const std::string& expr, std::string& text, bool& shown) {
  const auto xs = std::count(expr.begin(), expr.end(), 'X');
  const auto slashes = std::count(expr.begin(), expr.end(), '/');
  if (xs > kMaxShownX || slashes > kMaxShownSlashes) {
    shown = false;
    return;
  }
  text = derivativeText(expr);
  shown = textWidth(text) <= kMaxDerivativeWidth;
}

std::string derivativeStatus(const std::string& expr) {
  std::string text;
  bool shown = false;
  deriveForDisplay(expr, text, shown);
  if (!shown) return std::string(kCannotShow);
  std::string message = std::string(kDerivativePrefix) + text;
  if (message.size() > 255) message.resize(255);
  return message;
}

void showDerivative() {
  showStatus(derivativeStatus(plotState.expr));
  // The key stays in the buffer: the next menu empties it before it waits,
  // so this key never chooses an entry. A mouse press does not end the wait.
  while (!keyPressed()) {
  }
}
