#include "platform/bounded_work.h"

#include <map>

namespace {

// Filled by static initializers, so built at its first use.
std::map<std::string, BoundedWorkFunction, std::less<>>& works() {
  static std::map<std::string, BoundedWorkFunction, std::less<>> table;
  return table;
}

}  // namespace

bool registerBoundedWork(std::string_view name, BoundedWorkFunction work) {
  works()[std::string(name)] = work;
  return true;
}

BoundedWorkFunction boundedWork(std::string_view name) {
  const auto found = works().find(name);
  return found == works().end() ? nullptr : found->second;
}
