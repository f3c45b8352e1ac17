// Bounded work: a fresh process of this test program runs a registered work
// on its input, and is ended when its time is up with what it had handed
// back kept.
#include "platform/bounded_work.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

void echoTwice(std::string_view input, const BoundedEmit& emit) {
  emit(input);
  emit(input);
}

void partThenForever(std::string_view input, const BoundedEmit& emit) {
  emit(input);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void failing(std::string_view, const BoundedEmit& emit) {
  emit("a");
  std::_Exit(3);
}

void sleepy(std::string_view input, const BoundedEmit& emit) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(std::string(input).c_str())));
  emit("done");
}

const bool kRegistered = registerBoundedWork("test-echo", echoTwice) &&
                         registerBoundedWork("test-forever", partThenForever) &&
                         registerBoundedWork("test-failing", failing) &&
                         registerBoundedWork("test-sleepy", sleepy);

TEST(BoundedWork, AnswersWhatTheWorkHandedBack) {
  ASSERT_TRUE(kRegistered);
  const std::string big(100000, 'x');
  for (const std::string& input : {std::string(), std::string("SIN(X)\n"), big}) {
    const BoundedOutcome outcome = runBoundedWork("test-echo", input, 5000);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.output, input + input);
  }
}

TEST(BoundedWork, EndsWorkWhoseTimeIsUpAndKeepsItsParts) {
  const auto start = std::chrono::steady_clock::now();
  const BoundedOutcome outcome = runBoundedWork("test-forever", "part", 300);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.output, "part");
  // Generous: the process's start is not counted.
  EXPECT_LT(took, std::chrono::seconds(15));
}

TEST(BoundedWork, TheTimeDecides) {
  // Work that needs 50 ms ends within 2 s; work that needs 2 s does not
  // end within 200 ms.
  EXPECT_TRUE(runBoundedWork("test-sleepy", "50", 2000).finished);
  const BoundedOutcome late = runBoundedWork("test-sleepy", "2000", 200);
  EXPECT_FALSE(late.finished);
  EXPECT_EQ(late.output, "");
}

TEST(BoundedWork, AFailureOrAnUnknownWorkIsUnfinished) {
  const BoundedOutcome failed = runBoundedWork("test-failing", "", 5000);
  EXPECT_FALSE(failed.finished);
  EXPECT_EQ(failed.output, "a");
  const BoundedOutcome unknown = runBoundedWork("no-such-work", "", 5000);
  EXPECT_FALSE(unknown.finished);
  EXPECT_EQ(unknown.output, "");
}

// Where the list of works to run is set, the others answer as unknown ones.
TEST(BoundedWork, OnlyTheWorksNamedRunWhereTheyAreListed) {
  ASSERT_EQ(setenv(kOnlyBoundedWorksVariable, "test-sleepy,test-echo", 1), 0);
  const BoundedOutcome listed = runBoundedWork("test-echo", "a", 5000);
  const BoundedOutcome first = runBoundedWork("test-sleepy", "0", 5000);
  const BoundedOutcome other = runBoundedWork("test-failing", "", 5000);
  ASSERT_EQ(setenv(kOnlyBoundedWorksVariable, "test-echoes", 1), 0);
  const BoundedOutcome prefix = runBoundedWork("test-echo", "a", 5000);
  ASSERT_EQ(unsetenv(kOnlyBoundedWorksVariable), 0);
  EXPECT_TRUE(listed.finished);
  EXPECT_EQ(listed.output, "aa");
  EXPECT_TRUE(first.finished);
  EXPECT_FALSE(other.finished);
  EXPECT_EQ(other.output, "");
  EXPECT_FALSE(prefix.finished);
  EXPECT_TRUE(runBoundedWork("test-echo", "a", 5000).finished);
}

TEST(BoundedWork, OtherCommandLinesAreNotServed) {
  char program[] = "grafelio";
  char study[] = "study";
  char* argv[] = {program, study, nullptr};
  EXPECT_FALSE(serveBoundedWork(2, argv).has_value());
  EXPECT_FALSE(serveBoundedWork(1, argv).has_value());
}

}  // namespace
