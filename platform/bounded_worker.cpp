// The browser's bounded work. This page is built without the study's
// worker, so no work runs here and F8 is not offered.
#include "platform/bounded_work.h"

bool boundedWorkRuns() {
  return false;
}

BoundedOutcome runBoundedWork(std::string_view, std::string_view, int) {
  return {};
}

std::optional<int> serveBoundedWork(int, char**) {
  return std::nullopt;
}
