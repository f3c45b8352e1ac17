#include "platform/backend.h"

#include "platform/program_exit.h"

namespace {

struct StandInBackend : Backend {
  bool openGraphics(std::string&) override { return true; }
  void pollInput(PollMode) override { throw ProgramExit{3, "no input: no backend is set"}; }
  void delay(int) override {}
  void tone(int) override {}
  void silence() override {}
  long long now() override { return 0; }
};

StandInBackend standIn;
Backend* current = &standIn;
ScreenMode mode = ScreenMode::Text;
unsigned long long heartbeats = 0;

// Drawing calls between two hand-overs; the window checks its clock on each,
// so this only has to be small against the calls made in 1/30 s.
constexpr unsigned kHeartbeatPeriod = 4096;

}  // namespace

Backend& backend() {
  return *current;
}
void setBackend(Backend* b) {
  current = b ? b : &standIn;
}

ScreenMode screenMode() {
  return mode;
}
void setScreenMode(ScreenMode m) {
  mode = m;
}

void drawingHeartbeat() {
  if (++heartbeats % kHeartbeatPeriod == 0) current->drawingProgress();
}

unsigned long long drawingCalls() {
  return heartbeats;
}

void resetDrawingHeartbeat() {
  heartbeats = 0;
}
