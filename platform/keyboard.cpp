/*
 * Holds the key codes between the backend that pushes them and the program that reads them, in the
 * order they came. The program's calls reach the backend set at that moment, which pushes into the
 * queue before they return. The state is file-wide, so resetKeyboard must clear it between runs.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"
#include "platform/keys.h"

namespace {

std::deque<std::uint8_t> queue;
bool fastRepeat = false;
// drawingCalls() at the last look of keyPressed; none yet at the start.
bool looked = false;
unsigned long long drawingAtLastLook = 0;

}  // namespace

// A blocking poll may come back without a key, hence the loop.
std::uint8_t readKey() {
  while (queue.empty()) backend().pollInput(PollMode::Block);
  const std::uint8_t code = queue.front();
  queue.pop_front();
  return code;
}

bool keyPressed() {
  if (!queue.empty()) return true;
  const unsigned long long drawing = drawingCalls();
  // The first look after a reset is never Idle, as there is no earlier count to compare with.
  const bool waiting = looked && drawing == drawingAtLastLook;
  looked = true;
  drawingAtLastLook = drawing;
  backend().pollInput(waiting ? PollMode::Idle : PollMode::Peek);
  return false;
}

void flushKeys() {
  backend().gatherInput();
  queue.clear();
}

void setTypematicFast() {
  fastRepeat = true;
}
bool typematicFast() {
  return fastRepeat;
}

void pushKey(std::uint8_t code) {
  queue.push_back(code);
}

void pushKeys(std::string_view codes) {
  for (char code : codes) pushKey(static_cast<std::uint8_t>(code));
}

void pushExtendedKey(std::uint8_t scanCode) {
  queue.push_back(kKeyExtended);
  queue.push_back(scanCode);
}

bool keyQueueEmpty() {
  return queue.empty();
}

void resetKeyboard() {
  queue.clear();
  fastRepeat = false;
  looked = false;
}
