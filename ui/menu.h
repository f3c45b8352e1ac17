// The menu bars on the status row, the function-key reader, the two menu
// readers and the status message. The readers store the choice in
// menuChoice (function key number minus one). Nothing here can fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Menu {
  std::vector<std::string> labels;
  std::vector<std::uint8_t> widths;
};
const Menu& mainMenu();
const Menu& zoomMenu();

void readFunctionKey();
void drawRaisedButton(int x1, int x2, const std::string& label);
void drawPressedButton(int x1, int x2, const std::string& label);
void drawPressedExit();
void drawMenuBar(int first, int last, const std::vector<std::uint8_t>& widths,
                 const std::vector<std::string>& labels);
void readMainMenu();
void readZoomMenu();
// Writes message (code page 437) on the status row (0, 0)-(630, 9); leaves the
// graphics settings at their defaults, the viewport as it was.
void showStatus(const std::string& message);
