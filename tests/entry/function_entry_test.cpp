// The function entry: its box, the line editor and the F1 help box, driven
// as a user would.
#include "entry/function_entry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model/state.h"
#include "tests/common/scenario.h"

namespace {

const std::vector<std::string> kBoxRows = {
    "╔══════════════════════════════════════════════════════════════╗┌──────────┐",
    "║ Simboli riconosciuti:                                        ║│ F1 Help  │",
    "║ ESP,TAN,ARCTAN,LN,COS,SIN,SQR,SQRT,ABS,/,*,-,+,^,.,(,)       ║└──────────┘",
    "╟──────────────────────────────────────────────────────────────╢",
    "║ Introduci la funzione:                                       ║",
    "║                                                              ║",
    "╚══════════════════════════════════════════════════════════════╝",
};
const std::string kHelpTop = "╔══════════════════════════════════════════════════════════════╗";
const std::string kHelpBottom = "╚══════════════════════════════════════════════════════════════╝";

// A 64-character box row "║ text ... ║".
std::string boxRow(const std::string& text, int textLength) {
  return "║ " + text + std::string(61 - textLength, ' ') + "║";
}

// Row 6 with the function line as typed (ASCII).
std::string functionRow(const std::string& typed) {
  return boxRow(typed, static_cast<int>(typed.size()));
}

int entryOnly() {
  enterFunction(plotState.expr);
  return 0;
}

}  // namespace

TEST(FunctionEntry, BoxAndLineAsTypedWithBackspaceAndRefusedCharacters) {
  // "w", "y", a blank and a semicolon are refused; Backspace takes the "x"
  // back.
  const ScenarioResult result = runScenario(
      "type sin(xw\ntype y ;\nkey Backspace\nshot partial\ntype x)\nshot typed\nkey Enter\n",
      entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  const Shot& typed = shotNamed(result, "typed");
  for (int row = 1; row <= 7; ++row) {
    const std::string expected = row == 6 ? functionRow("sin(x)") : kBoxRows[row - 1];
    EXPECT_EQ(shotRow(typed, row), expected) << "row " << row;
  }
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(shotRow(typed, row), "") << "row " << row;
  EXPECT_EQ(shotRow(shotNamed(result, "partial"), 6), functionRow("sin("));
  EXPECT_EQ(plotState.expr, "SIN(X)");
}

TEST(FunctionEntry, EmptyLineIsNotTakenAndBackspaceAtTheStartDoesNothing) {
  const ScenarioResult result =
      runScenario("key Enter\nkey Backspace\nkey Enter\ntype 2\nkey Enter\n", entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(plotState.expr, "2");
}

TEST(FunctionEntry, FortyFirstCharacterIsIgnored) {
  const std::string forty = "x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+x+";
  ASSERT_EQ(forty.size(), 40u);
  const ScenarioResult result =
      runScenario("type " + forty + "1\nshot full\nkey Backspace\ntype 2\nkey Enter\n", entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(shotRow(shotNamed(result, "full"), 6), functionRow(forty));
  std::string expected = forty;
  expected.back() = '2';
  for (char& ch : expected) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(plotState.expr, expected);
}

// The line shows what is stored as it is typed: a comma as a point, a bar
// as "ABS(" or ")", SEN, TG, LOG and EXP as SIN, TAN, LN and ESP; Backspace
// takes back the last stored character, and a bar with nothing to close is
// refused like any other character.
TEST(FunctionEntry, TheLineShowsTheTextAsStored) {
  const ScenarioResult result = runScenario(
      "type 0,5*|x\nshot open\ntype |\nshot closed\nkey Backspace\nshot back\ntype |\n"
      "type |+log\nshot log\ntype (x)-sen(x)+tg(x)+exp(x)\nshot all\nkey Enter\n",
      entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(shotRow(shotNamed(result, "open"), 6), functionRow("0.5*ABS(x"));
  EXPECT_EQ(shotRow(shotNamed(result, "closed"), 6), functionRow("0.5*ABS(x)"));
  EXPECT_EQ(shotRow(shotNamed(result, "back"), 6), functionRow("0.5*ABS(x"));
  // The second bar after ")" has no absolute value left to close.
  EXPECT_EQ(shotRow(shotNamed(result, "log"), 6), functionRow("0.5*ABS(x)+LN"));
  const std::string all = "0.5*ABS(x)+LN(x)-SIN(x)+TAN(x)+ESP(x)";
  const Shot& shot = shotNamed(result, "all");
  EXPECT_EQ(shotRow(shot, 6), functionRow(all));
  EXPECT_EQ(plotState.expr, "0.5*ABS(X)+LN(X)-SIN(X)+TAN(X)+ESP(X)");
}

// The limit counts the stored text: 43 characters typed are 37 stored, and
// a bar that would pass the limit is refused where a digit is still taken.
TEST(FunctionEntry, TheLimitCountsTheStoredText) {
  const std::string typed = "log(x)+log(x)+log(x)+log(x)+log(x)+log(x)+x";
  const std::string stored = "LN(x)+LN(x)+LN(x)+LN(x)+LN(x)+LN(x)+x";
  ASSERT_EQ(typed.size(), 43u);
  ASSERT_EQ(stored.size(), 37u);
  const ScenarioResult result =
      runScenario("type " + typed + "*|1\nshot full\nkey Enter\n", entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(shotRow(shotNamed(result, "full"), 6), functionRow(stored + "*1"));
  EXPECT_EQ(plotState.expr, "LN(X)+LN(X)+LN(X)+LN(X)+LN(X)+LN(X)+X*1");
}

TEST(FunctionEntry, ExtendedKeysOtherThanF1TypeNothing) {
  // Down arrow (scan code 50h, "P"), Delete (53h, "S") and F7 (41h, "A").
  const ScenarioResult result =
      runScenario("type x\nkey Down\nkey Del\nkey F7\nshot line\nkey Enter\n", entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(shotRow(shotNamed(result, "line"), 6), functionRow("x"));
  EXPECT_EQ(plotState.expr, "X");
}

TEST(FunctionEntry, HelpBoxExplainsARequestAndClosesOnAnyKey) {
  struct Case {
    std::string request;
    std::string explanation;
  };
  const std::vector<Case> cases = {
      {"sqrt", "SQRT(..) :indica la radice quadrata di (..)"},
      {"SQR", "SQR(..) :indica il quadrato di (..)"},
      {"X", "Non conosco"},
      {"(", "( o ) :indica la priorità di calcolo"},
      // The other spellings, PI, COTAN and the bar, typed as they are.
      {"log", "LOG(..) :come LN(..), il logaritmo naturale (base e) di (..)"},
      {"|", "|..| :indica il valore assoluto, come ABS(..)"},
      {"cotan", "COTAN(..) :indica la cotangente di argomento (..)"},
      {"Pi", "PI :indica la costante pi greco, 3.14159..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const ScenarioResult result = runScenario("type ab\nkey F1\nshot open\ntype " + c.request +
                                                  "\nkey Enter\nshot help\ntype c\nshot closed\n"
                                                  "type s\nkey Enter\n",
                                              entryOnly);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    const Shot& open = shotNamed(result, "open");
    EXPECT_EQ(shotRow(open, 8), kHelpTop);
    EXPECT_EQ(shotRow(open, 9), boxRow("Introduci la richiesta:", 23));
    EXPECT_EQ(shotRow(open, 10), kHelpBottom);
    const Shot& help = shotNamed(result, "help");
    // "à" is one character on the screen.
    const int length = static_cast<int>(c.explanation.size()) - (c.request == "(" ? 1 : 0);
    EXPECT_EQ(shotRow(help, 9), boxRow(c.explanation, length));
    EXPECT_EQ(shotRow(help, 8), kHelpTop);
    EXPECT_EQ(shotRow(help, 10), kHelpBottom);
    EXPECT_EQ(shotRow(help, 6), functionRow("ab"));
    const Shot& closed = shotNamed(result, "closed");
    for (int row = 8; row <= 10; ++row) EXPECT_EQ(shotRow(closed, row), "") << row;
    // The key that closed the box is not typed; typing goes on after "ab".
    EXPECT_EQ(plotState.expr, "ABS");
  }
}

TEST(FunctionEntry, HelpRequestLineTakesAtMost26AcceptedCharacters) {
  const std::string request = "SINSINSINSINSINSINSINSINSI";
  ASSERT_EQ(request.size(), 26u);
  const ScenarioResult result = runScenario("key F1\nkey Enter\ntype " + request +
                                                "N,d\nshot request\nkey Enter\nshot help\n"
                                                "type c\ntype 1\nkey Enter\n",
                                            entryOnly);
  EXPECT_EQ(result.exitCode, 0) << result.message;
  // Typed from column 28; Enter on the empty request did nothing.
  const std::string row = shotRow(shotNamed(result, "request"), 9);
  EXPECT_EQ(row, "║ Introduci la richiesta:  " + request + std::string(10, ' ') + "║");
  EXPECT_EQ(shotRow(shotNamed(result, "help"), 9), boxRow("Non conosco", 11));
  EXPECT_EQ(plotState.expr, "1");
}

TEST(FunctionEntry, AcceptedCharacters) {
  const std::string accepted = "()*+-/^.,|0123456789ABCEGILNOPQRSTXabcegilnopqrstx";
  for (int code = 0; code < 256; ++code) {
    const char ch = static_cast<char>(code);
    const bool expected = code != 0 && accepted.find(ch) != std::string::npos;
    EXPECT_EQ(acceptedChar(ch), expected) << "code " << code;
  }
}

TEST(FunctionEntry, HelpTable) {
  struct Case {
    std::string request, explanation;
  };
  const std::vector<Case> cases = {
      {"ESP", "ESP(..) :indica che \"e\" è elevato all'esponente (..)"},
      {"tan", "TAN(..) :indica la tangente di argomento (..)"},
      {"Sin", "SIN(..) :indica il seno di argomento (..)"},
      {"ARCTAN", "ARCTAN(..) :indica l'arcotangente di argomento (..)"},
      {"ln", "LN(..) :indica il logaritmo naturale di argomento (..)"},
      {"COS", "COS(..) :indica il coseno di argomento (..)"},
      {"SQRT", "SQRT(..) :indica la radice quadrata di (..)"},
      {"sqr", "SQR(..) :indica il quadrato di (..)"},
      {"ABS", "ABS(..) :indica il valore assoluto di (..)"},
      {"/", "/(..) :indica la divisione di (..)"},
      {"*", "*(..) :indica la moltiplicazione di (..)"},
      {"+", "+(..) :indica la somma di (..)"},
      {"-", "-(..) :indica la differenza di (..)"},
      {"^", "^(..) :indica l'elevamento a potenza di (..)"},
      {".", ". :per indicare numeri decimali"},
      {"(", "( o ) :indica la priorità di calcolo"},
      {")", "( o ) :indica la priorità di calcolo"},
      {"cotan", "COTAN(..) :indica la cotangente di argomento (..)"},
      {"pi", "PI :indica la costante pi greco, 3.14159..."},
      {"sen", "SEN(..) :come SIN(..), indica il seno di argomento (..)"},
      {"TG", "TG(..) :come TAN(..), indica la tangente di argomento (..)"},
      {"log", "LOG(..) :come LN(..), il logaritmo naturale (base e) di (..)"},
      {"Exp", "EXP(..) :come ESP(..), indica che \"e\" è elevato a (..)"},
      {"|", "|..| :indica il valore assoluto, come ABS(..)"},
      {",", ", :come il punto, per indicare numeri decimali"},
      {"2", "Non conosco"},
      {"SQ", "Non conosco"},
      {"SINX", "Non conosco"},
      {"()", "Non conosco"},
  };
  for (const Case& c : cases) EXPECT_EQ(helpText(c.request), c.explanation) << c.request;
}
