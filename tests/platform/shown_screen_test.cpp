// Whether the screen differs from the one a backend last showed: text cells,
// the cursor, blinking cells across a blink phase, the mode, graphics pixels.
#include "platform/shown_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace {

// Times are in milliseconds. Even phases, counted from 0, are lit and odd ones are off.
constexpr long long kLitMs = 10;                      // within the first, lit phase
constexpr long long kOffMs = kBlinkPhaseMs + 10;      // the next phase: blinking cells off
// Exactly on the boundary, which already belongs to the new phase.
constexpr long long kLitAgainMs = 2 * kBlinkPhaseMs;  // lit again

class ShownScreenTest : public ::testing::Test {
 protected:
  // The screen is shared state behind free functions, so without the reset one test's text or mode
  // would reach the next.
  void SetUp() override { resetPlatform(); }
};

TEST_F(ShownScreenTest, NothingShownYetDiffers) {
  ShownScreen shown;
  EXPECT_TRUE(screenDiffers(shown, kLitMs));
  rememberScreen(shown, blinkLitAt(kLitMs));
  EXPECT_FALSE(screenDiffers(shown, kLitMs));
}

TEST_F(ShownScreenTest, TextScreenChangesAreSeen) {
  struct Case {
    const char* name;
    std::function<void()> change;
    long long ticks;
    bool differs;
  };
  // Each change starts from an "A" in colour 7 at (5, 3) with the cursor at (6, 3). Rewriting one
  // character there puts the cursor back at (6, 3), so the "B" and colour rows differ by the cell
  // alone, and the same "A" gives no difference.
  const Case cases[] = {
      {"unchanged", [] {}, kLitMs, false},
      {"unchanged, no blinking cell, other phase", [] {}, kOffMs, false},
      {"a character",
       [] {
         gotoXY(5, 3);
         writeText("B");
       },
       kLitMs, true},
      {"a colour",
       [] {
         gotoXY(5, 3);
         textColor(12);
         writeText("A");
       },
       kLitMs, true},
      {"the same character again",
       [] {
         gotoXY(5, 3);
         writeText("A");
       },
       kLitMs, false},
      {"the cursor", [] { gotoXY(1, 10); }, kLitMs, true},
      {"the last cell",
       [] {
         gotoXY(79, 25);
         writeText("Z");
       },
       kLitMs, true},
      {"to graphics", [] { initGraph(""); }, kLitMs, true},
  };
  for (const Case& c : cases) {
    // Needed for every row: the changes add up on the shared screen, and one of them switches to
    // graphics.
    resetPlatform();
    textColor(7);
    gotoXY(5, 3);
    writeText("A");  // leaves the cursor at (6, 3)
    ShownScreen shown;
    // Time 0 and kLitMs fall in the same lit phase, so the phase cannot cause a difference in the
    // rows that use kLitMs.
    rememberScreen(shown, blinkLitAt(0));
    c.change();
    EXPECT_EQ(screenDiffers(shown, c.ticks), c.differs) << c.name;
  }
}

TEST_F(ShownScreenTest, ABlinkingCellDiffersOnlyInTheOtherBlinkPhase) {
  ShownScreen shown;
  textColor(7);
  writeText("steady");
  rememberScreen(shown, blinkLitAt(kLitMs));
  EXPECT_FALSE(shown.blinkingCells);

  // Writes over the "s" of "steady" with the same letter, so just its blink attribute is new.
  gotoXY(1, 1);
  textColor(7 | kBlink);
  writeText("s");
  rememberScreen(shown, blinkLitAt(kLitMs));
  EXPECT_TRUE(shown.blinkingCells);
  EXPECT_FALSE(screenDiffers(shown, kLitMs));
  // Nothing was written since the last rememberScreen; the passing of time alone makes the screen
  // differ.
  EXPECT_TRUE(screenDiffers(shown, kOffMs));
  // Once the off phase is remembered the answers swap: kOffMs now matches and the next lit phase
  // differs.
  rememberScreen(shown, blinkLitAt(kOffMs));
  EXPECT_FALSE(screenDiffers(shown, kOffMs));
  EXPECT_TRUE(screenDiffers(shown, kLitAgainMs));

  // The blinking cell goes: the phase no longer matters.
  gotoXY(1, 1);
  textColor(7);
  writeText("s");
  // Asked in the remembered phase, so the difference comes from the rewritten cell and not from
  // the time.
  EXPECT_TRUE(screenDiffers(shown, kOffMs));
  // No rememberScreen has run since the cell became steady, so this expects screenDiffers itself
  // to refresh the flag in the ShownScreen it is given.
  EXPECT_FALSE(shown.blinkingCells);
  rememberScreen(shown, blinkLitAt(kOffMs));
  EXPECT_FALSE(screenDiffers(shown, kLitAgainMs));
}

TEST_F(ShownScreenTest, GraphicsPixelsAndTheWayBackToTextAreSeen) {
  ShownScreen shown;
  initGraph("");
  EXPECT_TRUE(screenDiffers(shown, kLitMs));
  rememberScreen(shown, blinkLitAt(kLitMs));
  EXPECT_FALSE(screenDiffers(shown, kLitMs));
  EXPECT_FALSE(screenDiffers(shown, kOffMs));  // graphics do not blink
  // The bottom right pixel of the 640x480 screen: a comparison that stopped a row or column short
  // would miss it.
  putPixel(639, 479, 14);
  EXPECT_TRUE(screenDiffers(shown, kLitMs));
  rememberScreen(shown, blinkLitAt(kLitMs));
  EXPECT_FALSE(screenDiffers(shown, kLitMs));
  // The remembered picture is still the graphics one, so going back to text must count as a
  // change.
  closeGraph();
  EXPECT_TRUE(screenDiffers(shown, kLitMs));
}

}  // namespace
