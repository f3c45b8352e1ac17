// Stub: replaced by the real headless backend.
#include "platform/headless_backend.h"
bool HeadlessBackend::loadScript(const std::string&, std::string&) { return true; }
void HeadlessBackend::setShotFolder(const std::string& f) { shotFolder_ = f; }
const std::map<std::string, Shot>& HeadlessBackend::shots() const { return shots_; }
const std::vector<ToneEvent>& HeadlessBackend::tones() const { return tones_; }
int HeadlessBackend::graphicsStarts() const { return starts_; }
bool HeadlessBackend::openGraphics(std::string&) { return true; }
void HeadlessBackend::pollInput(PollMode) {}
void HeadlessBackend::delay(int) {}
void HeadlessBackend::tone(int) {}
void HeadlessBackend::silence() {}
long long HeadlessBackend::now() { return clockMs_; }
bool HeadlessBackend::applyNextLine() { return false; }
void HeadlessBackend::takeShot(const std::string&) {}
int runHeadless(HeadlessBackend&, int (*program)(), std::string&) { return program(); }
