#include "app/startup.h"

#include <array>

#include "model/state.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/program_exit.h"
#include "ui/mouse.h"

namespace {

struct DriverRegistration {
  LinkedDriver driver;
  const char* name;
};
struct FontRegistration {
  LinkedFont font;
  const char* name;
};

constexpr std::array<DriverRegistration, 5> kDrivers = {{
    {LinkedDriver::Cga, "CGA"},
    {LinkedDriver::EgaVga, "EGA/VGA"},
    {LinkedDriver::Herc, "Herc"},
    {LinkedDriver::Att, "AT&T"},
    {LinkedDriver::Pc3270, "PC 3270"},
}};
constexpr std::array<FontRegistration, 4> kFonts = {{
    {LinkedFont::Gothic, "Gothic"},
    {LinkedFont::SansSerif, "SansSerif"},
    {LinkedFont::Small, "Small"},
    {LinkedFont::Triplex, "Triplex"},
}};

const char* const kInitErrorPrefix = "Graphics init error: ";
// Nothing is ever loaded from this folder; the graphics start still takes it.
const char* const kSearchPath = "a:\\program";

constexpr int kFailureBoxColumn = 20;
constexpr int kFailureBoxRow = 8;
// clang-format off
constexpr std::array<const char*, 5> kFailureBox = {
    "╔══════════════════════════════════════╗",
    "║ Errore Grafico: impossibile eseguire ║",
    "║ correttamente il programma.          ║",
    "║                                      ║",
    "╚══════════════════════════════════════╝",
};
// clang-format on
// The box's text as one line, for standard error once the screen is gone.
const char* const kFailureMessage =
    "Errore Grafico: impossibile eseguire correttamente il programma.";
constexpr int kFailureToneHz = 1000;
constexpr int kFailureToneMs = 500;

const char* const kTitle = "GRAFELIO";
const char* const kCredit = "Studio di funzioni";

}  // namespace

void registerLinkedGraphics() {
  for (const DriverRegistration& entry : kDrivers) {
    if (registerLinkedDriver(entry.driver) < 0) abortStartup(entry.name);
  }
  for (const FontRegistration& entry : kFonts) {
    if (registerLinkedFont(entry.font) < 0) abortStartup(entry.name);
  }
  initGraph("");
  const int code = graphResult();
  if (code != kGraphOk) {
    writeText(toCp437(std::string(kInitErrorPrefix) + graphErrorMsg(code)));
    writeLn();
    throw ProgramExit{kStartupFailureCode, ""};
  }
  closeGraph();
}

void abortStartup(const std::string& name) {
  writeText(toCp437(name + ": " + graphErrorMsg(graphResult())));
  writeLn();
  // The message stays empty because the text is already on the screen, which scriptCommand prints
  // for this exit code; a message here would report the failure twice.
  throw ProgramExit{kStartupFailureCode, ""};
}

void startGraphics() {
  initGraph(kSearchPath);
  if (graphResult() == kGraphOk) return;
  clrScr();
  // Set after the clear, so that the colours apply to the cells of the box and not to the whole
  // screen.
  textBackground(10);
  textColor(15);
  sound(kFailureToneHz);
  delayMs(kFailureToneMs);
  noSound();
  // The five strings fill rows 8 to 12.
  for (std::size_t i = 0; i < kFailureBox.size(); ++i) {
    gotoXY(kFailureBoxColumn, kFailureBoxRow + static_cast<int>(i));
    writeText(toCp437(kFailureBox[i]));
  }
  gotoXY(1, 1);
  // The background goes back to 0 before the clear below, which fills the screen with the current
  // one.
  textBackground(0);
  textColor(15);
  readKey();
  clrScr();
  throw ProgramExit{kStartupFailureCode, kFailureMessage};
}

// Draws a cross centred on (320, 240) and copies the 7 by 7 pixels from (317, 237) to (323, 243)
// into cursorImage. It needs an open graphics screen and runs before showTitle, whose clearDevice
// wipes the strokes.
void makeCursorImage() {
  line(317, 240, 323, 240);
  line(320, 237, 320, 243);
  const unsigned size = imageSize(317, 237, 323, 243);
  // getImage is handed a bare pointer, so the buffer must have its full size beforehand.
  cursorImage.bytes.assign(size, 0);
  getImage(317, 237, 323, 243, cursorImage.bytes.data());
  cursorImage.size = size;
}

void showTitle() {
  clearDevice();
  setTextStyle(TextFont::Triplex, TextDirection::Horizontal, 4);
  outTextXY(10, 50, kTitle);
  outTextXY(10, 100, toCp437(kCredit));
  // A key typed or a click made before the title showed must not end it,
  // and the key that ends it must not reach the function entry. A left
  // click ends it as a key does.
  flushKeys();
  mouseReset();
  while (!keyPressed() && !mousePressedSinceLastLook()) {
  }
  flushKeys();
}

void setKeyboardRate() {
  setTypematicFast();
}
