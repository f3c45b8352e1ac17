/*
 * Lets the user type a function on the text screen and explains, on request, the symbols it may
 * hold. enterFunction switches to text mode, draws the fixed boxes and hands over to editLine, a
 * key loop that echoes accepted characters until Enter. F1 makes editLine open showSymbolHelp,
 * which runs editLine again for the request with help switched off, so a help box cannot open a
 * second one. Box texts are held in UTF-8 and converted to CP437 just before they are written.
 */
#include "entry/function_entry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

constexpr std::array<const char*, 7> kFunctionBox = {
    "╔══════════════════════════════════════════════════════════════╗",
    "║ Simboli riconosciuti:                                        ║",
    "║ ESP,TAN,ARCTAN,LN,COS,SIN,SQR,SQRT,ABS,/,*,-,+,^,.,(,)       ║",
    "╟──────────────────────────────────────────────────────────────╢",
    "║ Introduci la funzione:                                       ║",
    "║                                                              ║",
    "╚══════════════════════════════════════════════════════════════╝",
};
// The function box is 64 characters wide from column 1, so the button starts right beside it.
constexpr int kHelpButtonColumn = 65;
constexpr std::array<const char*, 3> kHelpButton = {
    "┌──────────┐",
    "│ F1 Help  │",
    "└──────────┘",
};
constexpr std::array<const char*, 3> kHelpBox = {
    "╔══════════════════════════════════════════════════════════════╗",
    "║ Introduci la richiesta:                                      ║",
    "╚══════════════════════════════════════════════════════════════╝",
};
constexpr int kBoxWidth = 64;

constexpr int kFunctionColumn = 3;
// The blank sixth line of kFunctionBox, which is drawn from row 1; adding or removing a line above
// it moves this row too.
constexpr int kFunctionRow = 6;
constexpr int kHelpColumn = 1;
constexpr int kHelpRow = 8;
// With the help box at column 1 the request starts at column 28, so 26 characters end at column
// 53, well short of the border at 64.
constexpr int kRequestMaxLength = 26;
constexpr int kRequestOffset = 27;  // from the help box's left edge

// The characters of the names, of the numbers and of the operators, and X.
constexpr std::string_view kAcceptedChars = "()*+-/^.0123456789ABCEILNOPQRSTX";

struct HelpEntry {
  std::string_view request;
  const char* explanation;
};
constexpr std::array<HelpEntry, 17> kHelpTable = {{
    {"ESP", "ESP(..) :indica che \"e\" è elevato all'esponente (..)"},
    {"TAN", "TAN(..) :indica la tangente di argomento (..)"},
    {"SIN", "SIN(..) :indica il seno di argomento (..)"},
    {"ARCTAN", "ARCTAN(..) :indica l'arcotangente di argomento (..)"},
    {"LN", "LN(..) :indica il logaritmo naturale di argomento (..)"},
    {"COS", "COS(..) :indica il coseno di argomento (..)"},
    {"SQRT", "SQRT(..) :indica la radice quadrata di (..)"},
    {"SQR", "SQR(..) :indica il quadrato di (..)"},
    {"ABS", "ABS(..) :indica il valore assoluto di (..)"},
    {"/", "/(..) :indica la divisione di (..)"},
    {"*", "*(..) :indica la moltiplicazione di (..)"},
    {"+", "+(..) :indica la somma di (..)"},
    {"-", "-(..) :indica la differenza di (..)"},
    {"^", "^(..) :indica l'elevamento a potenza di (..)"},
    {".", ". :per indicare numeri decimali"},
    {"(", "( o ) :indica la priorità di calcolo"},
    {")", "( o ) :indica la priorità di calcolo"},
}};
const char* const kUnknownRequest = "Non conosco";

char upper(char ch) {
  // toupper is undefined for negative values, which a plain char above 127 can have, hence the
  // cast to unsigned char.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), upper);
  return text;
}

void writeAt(int column, int row, const std::string& cp437) {
  gotoXY(column, row);
  writeText(cp437);
}

const std::string& blankBoxLine() {
  static const std::string blanks(kBoxWidth, ' ');
  return blanks;
}

}  // namespace

void enterFunction(std::string& expr) {
  restoreCrtMode();
  clrScr();
  drawFunctionBox();
  editLine(expr, kFunctionMaxLength, kFunctionColumn, kFunctionRow, true);
  std::erase(expr, ' ');
  // editLine keeps letters as they were typed, so "sin(x)" becomes "SIN(X)" only here.
  expr = upperCase(expr);
}

void drawFunctionBox() {
  for (std::size_t i = 0; i < kFunctionBox.size(); ++i) {
    writeAt(1, static_cast<int>(i) + 1, toCp437(kFunctionBox[i]));
  }
  for (std::size_t i = 0; i < kHelpButton.size(); ++i) {
    writeAt(kHelpButtonColumn, static_cast<int>(i) + 1, toCp437(kHelpButton[i]));
  }
}

// line -> { accepted character | Backspace | F1 } Enter, not empty
void editLine(std::string& text, int maxLength, int column, int row, bool helpAllowed) {
  gotoXY(column, row);
  // Keys pressed before the prompt appeared must not end up in the line.
  flushKeys();
  // The line is built apart from text, which keeps its old content until Enter is accepted.
  std::string line;
  for (;;) {
    const std::uint8_t ch = readKey();
    const int count = static_cast<int>(line.size());
    if (ch == kKeyExtended) {
      // Only F1 means something here; other extended keys are dropped whole,
      // so that their scan codes never type letters.
      const std::uint8_t scanCode = readKey();
      if (scanCode == kScanF1 && helpAllowed) showSymbolHelp(kHelpColumn, kHelpRow);
      // The help box leaves the cursor elsewhere; count is unchanged, so typing goes on right
      // after the characters already shown.
      gotoXY(column + count, row);
    } else if (ch == kKeyBackspace) {
      if (count > 0) {
        // Writing the blank moves the cursor on again, so it is set back a second time.
        gotoXY(column + count - 1, row);
        writeChar(' ');
        gotoXY(column + count - 1, row);
        line.pop_back();
      }
    } else if (ch == kKeyEnter) {
      // Enter on an empty line is ignored, which is why callers can count on at least one
      // character.
      if (count > 0) break;
    } else if (count < maxLength && acceptedChar(static_cast<char>(ch))) {
      line += static_cast<char>(ch);
      writeChar(static_cast<char>(ch));
    }
  }
  text = line;
}

void showSymbolHelp(int column, int row) {
  for (std::size_t i = 0; i < kHelpBox.size(); ++i) {
    writeAt(column, row + static_cast<int>(i), toCp437(kHelpBox[i]));
  }
  std::string request;
  editLine(request, kRequestMaxLength, column + kRequestOffset, row + 1, false);
  const std::string explanation = toCp437(helpText(request));
  // Wipes the prompt, the typed request and both borders; the next two writes put the borders back
  // around the answer.
  writeAt(column, row + 1, blankBoxLine());
  writeAt(column, row + 1, toCp437("║ ") + explanation);
  writeAt(column + kBoxWidth - 1, row + 1, toCp437("║"));
  // The size is taken after conversion, when each character is one byte: "è" takes two in UTF-8
  // and would push the cursor a column too far.
  gotoXY(column + 2 + static_cast<int>(explanation.size()), row + 1);
  // keyPressed only tests for a key, so the one that ends this wait is still queued afterwards.
  while (!keyPressed()) {
  }
  for (int i = 0; i < static_cast<int>(kHelpBox.size()); ++i)
    writeAt(column, row + i, blankBoxLine());
  // Takes away the key that closed the box.
  flushKeys();
}

bool acceptedChar(char ch) {
  return ch != '\0' && kAcceptedChars.find(upper(ch)) != std::string_view::npos;
}

std::string helpText(const std::string& request) {
  const std::string key = upperCase(request);
  for (const HelpEntry& entry : kHelpTable) {
    // The whole request must match, so "SQR" and "SQRT" cannot be confused whatever their order in
    // the table; "SI" finds nothing.
    if (entry.request == key) return entry.explanation;
  }
  return kUnknownRequest;
}
