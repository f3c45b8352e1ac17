/*
 * Takes a function text from the keyboard and explains single symbols on request. enterFunction
 * draws the frame and hands over to editLine, which passes ordinary keys to takeTyped and gives
 * the finished line to the caller only at Enter. F1 runs showSymbolHelp, which reads its request
 * through a second, nested editLine and looks it up with helpText. Both levels share one cursor
 * and one key queue, so the outer one must put the cursor back after help, and leftover keys must
 * be flushed.
 */
#include "entry/function_entry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "expr/typed_text.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

namespace {

// Stored as UTF-8, where one line-drawing character takes three bytes, so a string's size here is
// not its width on the screen.
constexpr std::array<const char*, 7> kFunctionBox = {
    "╔══════════════════════════════════════════════════════════════╗",
    "║ Simboli riconosciuti:                                        ║",
    "║ ESP,TAN,ARCTAN,LN,COS,SIN,SQR,SQRT,ABS,/,*,-,+,^,.,(,)       ║",
    "╟──────────────────────────────────────────────────────────────╢",
    "║ Introduci la funzione:                                       ║",
    "║                                                              ║",
    "╚══════════════════════════════════════════════════════════════╝",
};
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
constexpr int kFunctionRow = 6;
constexpr int kHelpColumn = 1;
// The function box fills rows 1 to 7, so help opened at row 8 can be drawn and wiped without
// touching it.
constexpr int kHelpRow = 8;
constexpr int kRequestMaxLength = 26;
constexpr int kRequestOffset = 27;  // from the help box's left edge

struct HelpEntry {
  std::string_view request;
  const char* explanation;
};
// The count must equal the number of rows: a larger one would add entries with a null explanation.
// An explanation may have at most 61 characters, or the right border, drawn last, would cover its
// end.
constexpr std::array<HelpEntry, 25> kHelpTable = {{
    {"ESP", "ESP(..) :indica che \"e\" è elevato all'esponente (..)"},
    {"TAN", "TAN(..) :indica la tangente di argomento (..)"},
    {"SIN", "SIN(..) :indica il seno di argomento (..)"},
    {"ARCTAN", "ARCTAN(..) :indica l'arcotangente di argomento (..)"},
    {"LN", "LN(..) :indica il logaritmo naturale di argomento (..)"},
    {"COTAN", "COTAN(..) :indica la cotangente di argomento (..)"},
    {"PI", "PI :indica la costante pi greco, 3.14159..."},
    {"SEN", "SEN(..) :come SIN(..), indica il seno di argomento (..)"},
    {"TG", "TG(..) :come TAN(..), indica la tangente di argomento (..)"},
    {"LOG", "LOG(..) :come LN(..), il logaritmo naturale (base e) di (..)"},
    {"EXP", "EXP(..) :come ESP(..), indica che \"e\" è elevato a (..)"},
    {"|", "|..| :indica il valore assoluto, come ABS(..)"},
    {",", ", :come il punto, per indicare numeri decimali"},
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

// toupper is defined only for unsigned char values and EOF, so a char above 127 must not reach it
// as a negative number.
char upper(char ch) {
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
  editLine(expr, kFunctionMaxLength, kFunctionColumn, kFunctionRow, LineKind::Function);
  std::erase(expr, ' ');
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

// Takes a typed character into the line, and shows the line again where
// taking it rewrote more than its own place. False when it is not taken.
bool takeTyped(std::string& line, char ch, int maxLength, int column, int row, LineKind kind) {
  const auto limit = static_cast<std::size_t>(maxLength);
  if (kind == LineKind::Request) {
    if (line.size() >= limit || !acceptedChar(ch)) return false;
    line += ch;
    writeChar(ch);
    return true;
  }
  // The old line is kept to find the first place that changed: if "LO" becomes "LN", same is 1 and
  // only "N" is written, one column past the start.
  const std::string before = line;
  if (!appendTyped(line, ch, limit)) return false;
  const std::size_t same =
      std::mismatch(before.begin(), before.end(), line.begin(), line.end()).first - before.begin();
  gotoXY(column + static_cast<int>(same), row);
  std::string shown = line.substr(same);
  // A rewrite may leave the line shorter ("LOG" is "LN").
  if (line.size() < before.size()) shown.append(before.size() - line.size(), ' ');
  writeText(shown);
  gotoXY(column + static_cast<int>(line.size()), row);
  return true;
}

// line -> { accepted character | Backspace | F1 } Enter, not empty
void editLine(std::string& text, int maxLength, int column, int row, LineKind kind) {
  gotoXY(column, row);
  flushKeys();
  // Typing starts from an empty line; what text held before is neither shown nor changed until
  // Enter.
  std::string line;
  for (;;) {
    const std::uint8_t ch = readKey();
    const int count = static_cast<int>(line.size());
    if (ch == kKeyExtended) {
      // Only F1 means something here; other extended keys are dropped whole,
      // so that their scan codes never type letters.
      const std::uint8_t scanCode = readKey();
      // The test of kind keeps a request typed inside the help box from opening a further help
      // box.
      if (scanCode == kScanF1 && kind == LineKind::Function) showSymbolHelp(kHelpColumn, kHelpRow);
      gotoXY(column + count, row);
    } else if (ch == kKeyBackspace) {
      // With five characters from column 3 the last stands in column 7: it is blanked there, and
      // the cursor, moved on by the write, goes back to 7. On an empty line the blank would land
      // before the field.
      if (count > 0) {
        gotoXY(column + count - 1, row);
        writeChar(' ');
        gotoXY(column + count - 1, row);
        line.pop_back();
      }
    } else if (ch == kKeyEnter) {
      if (count > 0) break;
    } else {
      takeTyped(line, static_cast<char>(ch), maxLength, column, row, kind);
    }
  }
  text = line;
}

void showSymbolHelp(int column, int row) {
  for (std::size_t i = 0; i < kHelpBox.size(); ++i) {
    writeAt(column, row + static_cast<int>(i), toCp437(kHelpBox[i]));
  }
  std::string request;
  editLine(request, kRequestMaxLength, column + kRequestOffset, row + 1, LineKind::Request);
  // Converted before it is measured, since CP437 has one byte per character while an accented
  // letter in UTF-8 has two and would push the cursor too far right.
  const std::string explanation = toCp437(helpText(request));
  // Wipes the prompt and the request first, because a short explanation would not cover them; the
  // borders this removes are written again below.
  writeAt(column, row + 1, blankBoxLine());
  writeAt(column, row + 1, toCp437("║ ") + explanation);
  writeAt(column + kBoxWidth - 1, row + 1, toCp437("║"));
  gotoXY(column + 2 + static_cast<int>(explanation.size()), row + 1);
  while (!keyPressed()) {
  }
  for (int i = 0; i < static_cast<int>(kHelpBox.size()); ++i)
    writeAt(column, row + i, blankBoxLine());
  // Takes away the key that closed the box.
  flushKeys();
}

bool acceptedChar(char ch) {
  return typedCharAccepted(ch);
}

std::string helpText(const std::string& request) {
  const std::string key = upperCase(request);
  for (const HelpEntry& entry : kHelpTable) {
    // The whole request must match, so "TAN" cannot hit "ARCTAN" and the order of the rows does
    // not matter.
    if (entry.request == key) return entry.explanation;
  }
  return kUnknownRequest;
}
