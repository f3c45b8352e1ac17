#include "ui/menu.h"

#include <algorithm>
#include <cstddef>

#include "platform/bounded_work.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "ui/mouse.h"

namespace {

// The labels of both bars, entry 0 first.
constexpr const char* kMainLabels[] = {"F1 Exit",      "F2 Zoom",      "F3 Coordinate",
                                       "F4 Inserisci", "F5 Parametri", "F6 Derivata",
                                       "F7 Integrale"};
// The F8 button of the main menu, where the study can run.
constexpr const char* kStudyLabel = "F8 Studio";
constexpr const char* kZoomLabels[] = {"F1 Exit", "F2 Coordinate", "F3 Integrale", "F4 Parametri",
                                       "F5 funzione Originale"};

// The entry of each menu whose parameter box leaves the bar standing: its
// button is drawn raised again after its pressed look.
constexpr std::uint8_t kMainParameterEntry = 4;
constexpr std::uint8_t kZoomParameterEntry = 3;

constexpr int kInkColor = 0;
constexpr int kCharWidth = 8;

// Top row: a face spans its label width plus 4 pixels; the next face starts
// 16 pixels after the label width.
constexpr int kTopRowBottom = 8;
constexpr int kFaceExtra = 4;
constexpr int kButtonAdvance = 16;

// The exit button in the bottom-right corner. Its hit area reaches two rows
// below the face.
constexpr int kExitLeft = 573, kExitRight = 630;
constexpr int kExitHitLeft = 575, kExitHitRight = 630;
constexpr int kExitHitTop = 471, kExitHitBottom = 480;

constexpr int kPressedDelayMs = 200;
constexpr int kPressedExitDelayMs = 500;

template <std::size_t N>
Menu makeMenu(const char* const (&labels)[N]) {
  Menu menu;
  for (const char* label : labels) {
    menu.labels.push_back(toCp437(label));
    menu.widths.push_back(static_cast<std::uint8_t>(menu.labels.back().size() * kCharWidth));
  }
  return menu;
}

void useDefaultFont() {
  setTextStyle(TextFont::Default, TextDirection::Horizontal, 0);
}

// A face in the button colour, with the outline in the same colour, as the
// flat bar draws its buttons.
void flatFace(int x1, int y1, int x2, int y2) {
  setColor(kFaceColor);
  setFillStyleSolid(kFaceColor);
  bar(x1, y1, x2, y2);
  rectangle(x1, y1, x2, y2);
}

void label(int x, int y, const std::string& text) {
  setColor(kInkColor);
  useDefaultFont();
  outTextXY(x, y, text);
}

// Waits for a choice on the bar of menu, which it draws first when told to.
std::uint8_t readMenu(const Menu& menu, std::uint8_t parameterEntry, MenuBar bar) {
  const int last = static_cast<int>(menu.labels.size()) - 1;
  if (bar == MenuBar::Draw) {
    drawMenuBar(0, last, menu.widths, menu.labels);
    drawBottomButton(menu);
  }
  return readButtonBar(menuButtons(menu, parameterEntry));
}

}  // namespace

const Menu& mainMenu() {
  static const Menu menu = [] {
    Menu main = makeMenu(kMainLabels);
    if (boundedWorkRuns()) main.bottomLabel = toCp437(kStudyLabel);
    return main;
  }();
  return menu;
}

const Menu& zoomMenu() {
  static const Menu menu = makeMenu(kZoomLabels);
  return menu;
}

int menuButtonLeft(const Menu& menu, int entry) {
  int x = 0;
  for (int i = 1; i < entry && i < static_cast<int>(menu.widths.size()); ++i) {
    x += menu.widths[static_cast<std::size_t>(i)] + kButtonAdvance;
  }
  return x;
}

std::vector<BarButton> menuButtons(const Menu& menu, std::uint8_t raisedAgain) {
  std::vector<BarButton> buttons;
  buttons.push_back({0, kExitHitLeft, kExitHitTop, kExitHitRight, kExitHitBottom, drawPressedExit});
  if (!menu.bottomLabel.empty()) {
    const std::string text = menu.bottomLabel;
    const int width = static_cast<int>(text.size()) * kCharWidth;
    buttons.push_back({kBottomEntry, kBottomLeft + 1, kExitHitTop, kBottomLeft + width - 1,
                       kExitHitBottom, [=] { drawPressedBottomButton(text); }});
  }
  for (std::size_t i = 1; i < menu.widths.size() && i < menu.labels.size(); ++i) {
    const auto entry = static_cast<std::uint8_t>(i);
    const int x1 = menuButtonLeft(menu, entry);
    const int x2 = x1 + menu.widths[i];
    const std::string text = menu.labels[i];
    buttons.push_back({entry, x1 + 1, 0, x2 - 1, kTopRowBottom, [=] {
                         drawPressedButton(x1, x2, text);
                         if (entry == raisedAgain) drawRaisedButton(x1, x2, text);
                       }});
  }
  return buttons;
}

const BarButton* buttonAt(const std::vector<BarButton>& buttons, int x, int y) {
  for (const BarButton& button : buttons) {
    if (x >= button.hitLeft && x <= button.hitRight && y >= button.hitTop &&
        y <= button.hitBottom) {
      return &button;
    }
  }
  return nullptr;
}

std::uint8_t readButtonBar(const std::vector<BarButton>& buttons) {
  flushKeys();
  std::uint8_t choice = 0;
  bool chosen = false;
  while (!chosen) {
    if (keyPressed()) {
      const int key = readWaitingFunctionKey();
      for (const BarButton& button : buttons) {
        if (key != button.choice) continue;
        choice = button.choice;
        chosen = true;
        mouseHide();
        break;
      }
    }
    // Looked at in the key's pass too: a press on a button decides over it.
    int x = 0, y = 0;
    mouseReadPress(x, y);
    if (const BarButton* button = buttonAt(buttons, x, y)) {
      choice = button->choice;
      chosen = true;
      button->pressed();
    }
  }
  return choice;
}

int readWaitingFunctionKey() {
  if (readKey() != kKeyExtended) return kNoFunctionKey;
  // The scan code follows its 0 at once.
  const std::uint8_t scan = readKey();
  if (scan >= kScanF1 && scan <= kScanF8) return scan - kScanF1;
  return kNoFunctionKey;
}

void drawFlatButton(int x1, int x2, const std::string& text) {
  flatFace(x1, 0, x2, kTopRowBottom);
  label(x1 + 2, 1, text);
}

void drawRaisedButton(int x1, int x2, const std::string& text) {
  setColor(kFaceColor);
  setFillStyleSolid(kFaceColor);
  bar(x1, 0, x2 + kFaceExtra, kTopRowBottom);
  label(x1 + 2, 1, text);
  setColor(kInkColor);
  line(x2 + 5, 1, x2 + 5, 9);
  line(x1 + 1, 9, x2 + 5, 9);
}

void drawPressedButton(int x1, int x2, const std::string& text) {
  mouseHide();
  flatFace(x1 + 1, 1, x2 + 5, 9);
  label(x1 + 3, 2, text);
  setColor(kInkColor);
  line(x1, 0, x1, kTopRowBottom);
  line(x1, 0, x2 + kFaceExtra, 0);
  delayMs(kPressedDelayMs);
}

void drawPressedExit() {
  mouseHide();
  flatFace(kExitLeft + 1, kExitTop + 1, kExitRight + 1, kExitBottom + 1);
  label(kExitLeft + 3, kExitTop + 1, mainMenu().labels[0]);
  setColor(kInkColor);
  line(kExitLeft, kExitTop, kExitLeft, kExitBottom + 1);
  line(kExitLeft, kExitTop, kExitRight, kExitTop);
  delayMs(kPressedExitDelayMs);
}

void drawBottomButton(const Menu& menu) {
  if (menu.bottomLabel.empty()) {
    setFillStyleSolid(0);
    bar(kBottomLeft, kExitTop, kBottomRight, kExitBottom);
    return;
  }
  flatFace(kBottomLeft, kExitTop, kBottomRight, kExitBottom);
  label(kBottomLeft + 2, kExitTop, menu.bottomLabel);
}

void drawPressedBottomButton(const std::string& text) {
  mouseHide();
  flatFace(kBottomLeft + 1, kExitTop + 1, kBottomRight + 1, kExitBottom + 1);
  label(kBottomLeft + 3, kExitTop + 1, text);
  setColor(kInkColor);
  line(kBottomLeft, kExitTop, kBottomLeft, kExitBottom + 1);
  line(kBottomLeft, kExitTop, kBottomRight, kExitTop);
  delayMs(kPressedDelayMs);
}

void drawMenuBar(int first, int last, const std::vector<std::uint8_t>& widths,
                 const std::vector<std::string>& labels) {
  showStatus("");
  mouseResetAtHome();
  graphDefaults();
  flatFace(kExitLeft, kExitTop, kExitRight, kExitBottom);
  if (!labels.empty()) label(kExitLeft + 2, kExitTop, labels[0]);
  const int end =
      std::min({last, static_cast<int>(widths.size()) - 1, static_cast<int>(labels.size()) - 1});
  int x = 0;
  for (int i = first + 1; i <= end; ++i) {
    const int width = widths[static_cast<std::size_t>(i)];
    drawFlatButton(x, x + width + kFaceExtra, labels[static_cast<std::size_t>(i)]);
    x += width + kButtonAdvance;
  }
}

std::uint8_t readMainMenu(MenuBar bar) {
  return readMenu(mainMenu(), kMainParameterEntry, bar);
}

std::uint8_t readZoomMenu(MenuBar bar) {
  return readMenu(zoomMenu(), kZoomParameterEntry, bar);
}

void showStatus(const std::string& message) {
  const ViewportSaver saved;
  graphDefaults();
  setViewport(0, 0, kStatusRight, kStatusBottom, true);
  clearViewport();
  outTextXY(1, 0, message);
}

std::string readStatusField(int echoOrigin, bool (*kept)(char)) {
  // A full field takes nothing more: the Enter typed after its last
  // character must end this entry, not land on what comes next.
  constexpr std::size_t kFieldLength = 7;
  std::string field;
  for (;;) {
    const char key = static_cast<char>(readKey());
    if (key == static_cast<char>(kKeyEnter)) return field;
    if (key == static_cast<char>(kKeyBackspace) && !field.empty()) {
      const int x = 8 * static_cast<int>(field.size()) + echoOrigin;
      // The callers draw with the defaults (solid fill 15), which stay.
      setFillStyleSolid(0);
      bar(x, 0, x + 7, 7);
      setFillStyleSolid(15);
      field.pop_back();
    } else if (kept(key) && field.size() < kFieldLength) {
      field += key;
      outTextXY(8 * static_cast<int>(field.size()) + echoOrigin, 0, std::string(1, key));
    }
  }
}
