// The main of every test program: the hidden form of bounded work first
// (the study's symbolic work runs in a fresh process of the test program),
// then the tests.
#include <gtest/gtest.h>

#include <optional>

#include "platform/bounded_work.h"

int main(int argc, char** argv) {
  if (const std::optional<int> code = serveBoundedWork(argc, argv)) return *code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
