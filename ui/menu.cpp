// Stub: replaced by the menu bars.
#include "ui/menu.h"
#include "app/state.h"
const Menu& mainMenu() { static Menu m; return m; }
const Menu& zoomMenu() { static Menu m; return m; }
void readFunctionKey() { menuChoice = 0; }
void drawRaisedButton(int, int, const std::string&) {}
void drawPressedButton(int, int, const std::string&) {}
void drawPressedExit() {}
void drawMenuBar(int, int, const std::vector<std::uint8_t>&, const std::vector<std::string>&) {}
void readMainMenu() { menuChoice = 0; }
void readZoomMenu() { menuChoice = 0; }
void showStatus(const std::string&) {}
