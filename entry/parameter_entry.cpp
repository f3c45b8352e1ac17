/*
 * Shows the six base parameters in a box and reads new values for them row by row. enterParameters
 * clears a row, takes a text from editField, and stores the number in the shared baseSettings once
 * textToReal and withinBound accept it, or else asks for the same row again. Each value is stored
 * before the next is asked, so the bounds of the range and the steps use the scale just entered.
 */
#include "entry/parameter_entry.h"

#include <array>
#include <cmath>

#include "expr/number_text.h"
#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

// clang-format off
constexpr std::array<const char*, 8> kSettingsBox = {
    "╔════════════════════════════════════╗",
    "║ Scala:                             ║",
    "║ Campo Min X:                       ║",
    "║ Campo Max X:                       ║",
    "║ Precisione:                        ║",
    "║ Passo X:                           ║",
    "║ Passo Y:                           ║",
    "╚════════════════════════════════════╝",
};
// clang-format on
constexpr int kValueOffset = 16;  // from the box's left edge
constexpr int kFieldMaxLength = 10;
constexpr int kValueWidth = 2;
constexpr int kValueDecimals = 3;

struct FieldRow {
  BaseField field;
  double BaseSettings::*value;
};
// In the order of the box's rows, which is also the order they are asked in.
constexpr std::array<FieldRow, 6> kFields = {{
    {BaseField::Scale, &BaseSettings::scale},
    {BaseField::MinX, &BaseSettings::minX},
    {BaseField::MaxX, &BaseSettings::maxX},
    {BaseField::Precision, &BaseSettings::precision},
    {BaseField::StepX, &BaseSettings::stepX},
    {BaseField::StepY, &BaseSettings::stepY},
}};

}  // namespace

void showBaseSettings(int column, int row) {
  for (std::size_t i = 0; i < kSettingsBox.size(); ++i) {
    gotoXY(column, row + static_cast<int>(i));
    writeText(toCp437(kSettingsBox[i]));
    writeLn();
  }
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    gotoXY(column + kValueOffset, row + 1 + static_cast<int>(k));
    writeText(formatReal(baseSettings.*kFields[k].value, kValueWidth, kValueDecimals));
  }
}

void enterParameters(int column, int row) {
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    const int fieldRow = row + 1 + static_cast<int>(k);
    for (;;) {
      clearField(column, fieldRow);
      const std::string text = editField(kFieldMaxLength, column + kValueOffset, fieldRow);
      double value = 0;
      // withinBound runs only on a number that was read. For the Scale row the scale passed is
      // still the old one, which that bound does not use.
      if (textToReal(text, value) && withinBound(kFields[k].field, value, baseSettings.scale)) {
        baseSettings.*kFields[k].value = value;
        break;
      }
    }
  }
}

// field -> { any key | Backspace } Enter, not empty
std::string editField(int maxLength, int column, int row) {
  gotoXY(column, row);
  flushKeys();
  std::string text;
  for (;;) {
    const std::uint8_t ch = readKey();
    const int count = static_cast<int>(text.size());
    if (ch == kKeyBackspace) {
      if (count > 0) {
        gotoXY(column + count - 1, row);
        writeChar(' ');
        gotoXY(column + count - 1, row);
        text.pop_back();
      }
    } else if (ch == kKeyEnter) {
      // Enter on an empty field is ignored, so the caller gets at least one character, though not
      // necessarily a number.
      if (count > 0) return text;
    } else if (count < maxLength) {
      text += static_cast<char>(ch);
      writeChar(static_cast<char>(ch));
    }
  }
}

void clearField(int column, int row) {
  gotoXY(column + kValueOffset, row);
  // The 21 blanks run up to the border at offset 37, which is redrawn; 42 more clear what is to
  // its right, up to column 80 for a box at column 1.
  writeText(std::string(21, ' '));
  writeText(toCp437("║"));
  writeText(std::string(42, ' '));
}

bool withinBound(BaseField field, double value, double scale) {
  switch (field) {
    case BaseField::Scale:
      return value > 2;
    case BaseField::MinX:
    case BaseField::MaxX:
      // With a scale of 20, -15 gives 300 in size and passes, while 16 gives 320 and is refused.
      return std::abs(value * scale) < 310;
    case BaseField::Precision:
      return value > 0.00001 && value < 1;
    case BaseField::StepX:
    case BaseField::StepY:
      // At a scale of 20 a step of 0.2 gives 4 and passes, while 0.1 gives 2 and is refused.
      return value * scale > 3;
  }
  return false;
}
