// The helpers every command form shares (app/commands.h): the bound reader,
// the refusal printer and the headless run with its reset of the shared
// state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/commands.h"
#include "model/state.h"
#include "platform/headless_backend.h"

namespace {

TEST(CommandHelpersTest, ReadBoundTakesWholeNumbersAndMakesMinusZeroZero) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  // "1E64" fits in a double and is still refused, so the accepted range is narrower than the
  // type's; the trailing space in "1 " is refused too.
  const Case cases[] = {{"2.5", true, 2.5}, {"-3", true, -3},  {"1E2", true, 100},
                        {"-0", true, 0},    {"abc", false, 0}, {"", false, 0},
                        {"1 ", false, 0},   {"1E64", false, 0}};
  for (const Case& c : cases) {
    // No case expects 7, so a read that returns true without storing its result fails the
    // comparison below.
    double bound = 7;
    EXPECT_EQ(readBound(c.text, bound), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(bound, c.value) << c.text;
    // -0.0 == 0 holds, so the equality above would pass for a negative zero; only the sign bit
    // tells them apart.
    EXPECT_FALSE(c.value == 0 && std::signbit(bound)) << c.text << " gives a negative zero";
  }
}

TEST(CommandHelpersTest, RefuseNamesTheFormAndAnswersTwo) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(refuse("study", "--png needs EXPR"), 2);
  EXPECT_EQ(refuse("", "unknown option '--x'"), 2);
  // With an empty form name, its colon and space go too.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "grafelio: study: --png needs EXPR\ngrafelio: unknown option '--x'\n");
}

TEST(CommandHelpersTest, RunHeadlessResetsTheSharedStateBeforeAndAfter) {
  // Values left over from earlier use, which the body must not see.
  plotState.expr = "LEFT(X)";
  baseSettings.scale = 55;
  HeadlessBackend backend;
  std::string message;
  ASSERT_TRUE(backend.loadScript("", message)) << message;
  std::string seen;
  double seenScale = 0;
  const int code = runHeadless(
      backend,
      [&] {
        // The body records what it finds, then changes both globals again, so the checks after the
        // run test the second reset separately from the first.
        seen = plotState.expr;
        seenScale = baseSettings.scale;
        plotState.expr = "X";
        baseSettings.scale = 9;
        return 3;
      },
      message);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(seen, "");
  EXPECT_EQ(seenScale, BaseSettings{}.scale);
  EXPECT_EQ(plotState.expr, "");
  EXPECT_EQ(baseSettings.scale, BaseSettings{}.scale);
}

TEST(CommandHelpersTest, BaseViewHasOneScaleAndTheOrigin) {
  // The values all differ, so two swapped fields would show.
  const BaseSettings base{
      .minX = -4, .maxX = 6, .precision = 0.5, .scale = 30, .stepX = 2, .stepY = 3};
  PlotState state;
  state.expr = "X";
  // Starts off the origin, so the zeros below must come from the view.
  state.centerX = 8;
  state.centerY = -8;
  setPlotView(baseView(base), state);
  EXPECT_EQ(state.expr, "X");
  EXPECT_EQ(state.minX, -4);
  EXPECT_EQ(state.maxX, 6);
  EXPECT_EQ(state.precision, 0.5);
  EXPECT_EQ(state.scaleX, 30);
  EXPECT_EQ(state.scaleY, 30);
  EXPECT_EQ(state.centerX, 0);
  EXPECT_EQ(state.centerY, 0);
  EXPECT_EQ(state.stepX, 2);
  EXPECT_EQ(state.stepY, 3);
}

}  // namespace
