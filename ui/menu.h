// The menu bars on the status row, the function-key reader, the two menu
// readers and the status message. The readers answer the choice (function
// key number minus one). Nothing here can fail.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The colour of button faces (and of the parameter box).
inline constexpr int kFaceColor = 7;

// One menu: entry 0 is the exit item (bottom-right button), entries 1 on
// are the top-row buttons, left to right. Labels are code page 437; each
// width is the label's length times 8 pixels. A menu with a bottomLabel has
// one more button, for F8 (entry kBottomEntry), on the bottom row left of
// the exit button; a menu without one clears that button's place.
struct Menu {
  std::vector<std::string> labels;
  std::vector<std::uint8_t> widths;
  std::string bottomLabel;
};
inline constexpr std::uint8_t kBottomEntry = 7;
// The F8 button: its face (kBottomLeft, kExitTop)-(kBottomRight, kExitBottom)
// lies between the function's line, which ends at x = 400, and the exit
// button, as far from the exit button as top-row faces are from each
// other; it is hit on rows 471..480 (as the exit button) and columns
// kBottomLeft + 1 .. kBottomLeft + its label width - 1.
inline constexpr int kExitTop = 471, kExitBottom = 478;
inline constexpr int kBottomLeft = 484, kBottomRight = 560;
const Menu& mainMenu();
const Menu& zoomMenu();

// What readWaitingFunctionKey answers for a key other than F1..F8.
inline constexpr int kNoFunctionKey = -1;
// Reads one key, both halves of an extended key (it waits when none is
// waiting), and answers 0..7 for F1..F8, kNoFunctionKey for any other key.
int readWaitingFunctionKey();
// One top-row button as a freshly drawn bar shows it: face and outline
// (x1, 0)-(x2, 8) in the face colour, label at (x1 + 2, 1).
void drawFlatButton(int x1, int x2, const std::string& label);
void drawRaisedButton(int x1, int x2, const std::string& label);
// Hides the mouse and waits 200 ms after drawing.
void drawPressedButton(int x1, int x2, const std::string& label);
// Hides the mouse and waits 500 ms after drawing.
void drawPressedExit();
// Clears the status row, resets and shows the mouse at the screen centre and
// draws the flat bar: entries first+1..last on the top row, entry 0 as the
// exit button. Leaves the full-screen viewport and drawing colour 0.
void drawMenuBar(int first, int last, const std::vector<std::uint8_t>& widths,
                 const std::vector<std::string>& labels);
// One button of a bar that readButtonBar watches: F(choice + 1) is its
// key, the rectangle (corners included) its hit area, and pressed draws its
// pressed look (which hides the mouse and waits).
struct BarButton {
  std::uint8_t choice;
  int hitLeft, hitTop, hitRight, hitBottom;
  std::function<void()> pressed;
};
// The first of buttons whose hit area holds (x, y), or none.
const BarButton* buttonAt(const std::vector<BarButton>& buttons, int x, int y);
// Empties the keyboard buffer and waits for the key or a left press of one
// of buttons; answers its choice. A key chooses with no pressed
// look and hides the mouse; any other key is dropped and the wait goes on,
// for keys and presses alike. A press is looked at in every pass, the pass
// in which a key chose included, so it decides over that key.
std::uint8_t readButtonBar(const std::vector<BarButton>& buttons);
// The buttons of menu's bar: the exit button, hit on columns 575..630 and
// rows 471..480, the F8 button of a menu that has one, and each top-row entry, hit on rows 0..8 in
// the open interval between its face's left edge and that edge plus its label width. The entry
// raisedAgain (0: none) is drawn raised right after its pressed look.
std::vector<BarButton> menuButtons(const Menu& menu, std::uint8_t raisedAgain);

// The F8 button of menu as a freshly drawn bar shows it (flat face and
// label), or its place cleared for a menu without one.
void drawBottomButton(const Menu& menu);
// Hides the mouse and waits 200 ms after drawing.
void drawPressedBottomButton(const std::string& label);

// Whether a menu reader draws its bar first: the caller keeps the bar that
// its own parameter box (4 in the main menu, 3 in the zoom menu) left
// standing, and has every other bar drawn.
enum class MenuBar { Draw, Standing };
// Each draws its bar when told to, empties the keyboard buffer and waits for
// the function key of an entry or a press on a button; answers the entry.
// Any other key is dropped and the wait goes on, for keys and presses alike;
// a press seen in the same pass as a key decides over the key. The parameter
// entry's button is drawn raised again after its pressed look.
std::uint8_t readMainMenu(MenuBar bar);
std::uint8_t readZoomMenu(MenuBar bar);
// Left edge of a top-row entry's face (entries 1 on).
int menuButtonLeft(const Menu& menu, int entry);
// The status row, (0, 0)-(kStatusRight, kStatusBottom), where the menu bar
// stands.
inline constexpr int kStatusRight = 630, kStatusBottom = 9;

// Writes message (code page 437) on the status row (0, 0)-(630, 9); leaves the
// graphics settings at their defaults, the viewport as it was.
void showStatus(const std::string& message);

// A number typed on the status row, after the prompt that showStatus wrote,
// with the graphics defaults: a key that kept() accepts is echoed at (8 * i +
// echoOrigin, 0) for the ith place and kept, up to seven; Backspace takes the
// last one away; any other key, and a kept one at a full field, is dropped.
// Only Enter ends the entry. Answers the kept characters (possibly none).
std::string readStatusField(int echoOrigin, bool (*kept)(char));
