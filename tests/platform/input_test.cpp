// The key queue and the mouse service, and how the headless script feeds
// them: key names, the moment each line takes effect, keys typed ahead.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse_driver.h"
#include "platform/platform.h"
#include "platform/program_exit.h"

namespace {

// The outcome of one run: the exit code and the text that runOnBackend leaves with it. The code
// starts at -1, which tells a run that gave no result from one that ended with 0.
struct ScriptRun {
  int code = -1;
  std::string message;
};

// Runs program on a headless backend loaded with script.
ScriptRun runScript(const std::string& script, const std::function<int()>& program,
                    HeadlessBackend* keep = nullptr) {
  // A caller that wants to look at the clock, tones or shots after the run passes its own backend
  // in keep, which stays the caller's. Otherwise this local one serves and is gone when the
  // function returns.
  HeadlessBackend local;
  HeadlessBackend& backend = keep ? *keep : local;
  std::string error;
  EXPECT_TRUE(backend.loadScript(script, error)) << error;
  ScriptRun run;
  run.code = runOnBackend(backend, program, run.message);
  return run;
}

// Every code read until the script runs out.
std::vector<int> codesOf(const std::string& script) {
  std::vector<int> codes;
  // The loop has no exit of its own: once the script is used up, readKey does not return and the
  // run ends with code 3. The return after it is there to give the lambda the int result that
  // runScript expects.
  const ScriptRun run = runScript(script, [&] {
    for (;;) codes.push_back(readKey());
    return 0;
  });
  EXPECT_EQ(run.code, 3);
  return codes;
}

// Calls the mouse service the way a program does through registers: ax selects the function, and
// the answers replace the arguments in the same struct. The tests use 0 to reset, 1 to show, 2 to
// hide, 3 to ask the position, 4 to set it and 5 to ask for the presses of the button in bx.
MouseRegs mouse(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
  MouseRegs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  callMouseDriver(regs);
  return regs;
}

// The key queue, the mouse state and the repeat setting are shared by the whole process, so they
// are reset before each test. Tests that call functions without runScript rely on this.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { resetPlatform(); }
};

TEST_F(InputTest, EachKeyNameGivesItsCodes) {
  struct Case {
    const char* name;
    std::vector<int> codes;
  };
  // Keys without a character give two codes, 0 and then a scan code, so a program must read twice
  // for them. The last row shows that the case of a name does not matter.
  const Case cases[] = {
      {"F1", {0, 0x3B}},   {"F2", {0, 0x3C}},   {"F3", {0, 0x3D}},   {"F4", {0, 0x3E}},
      {"F5", {0, 0x3F}},   {"F6", {0, 0x40}},   {"F7", {0, 0x41}},   {"F8", {0, 0x42}},
      {"F9", {0, 0x43}},   {"F10", {0, 0x44}},  {"Enter", {13}},     {"Backspace", {8}},
      {"Esc", {27}},       {"Tab", {9}},        {"Up", {0, 72}},     {"Down", {0, 80}},
      {"Left", {0, 75}},   {"Right", {0, 77}},  {"Home", {0, 0x47}}, {"End", {0, 0x4F}},
      {"PgUp", {0, 0x49}}, {"PgDn", {0, 0x51}}, {"Ins", {0, 0x52}},  {"Del", {0, 0x53}},
      {"enter", {13}},     {"f10", {0, 0x44}},  {"PGDN", {0, 0x51}},
  };
  for (const Case& c : cases) EXPECT_EQ(codesOf(std::string("key ") + c.name), c.codes) << c.name;
}

TEST_F(InputTest, TypedTextArrivesInCodePage437) {
  EXPECT_EQ(codesOf("type sin(x) 2"), (std::vector<int>{'s', 'i', 'n', '(', 'x', ')', ' ', '2'}));
  // Each accented letter arrives as a single code of the code page, however many bytes it takes in
  // the script.
  EXPECT_EQ(codesOf("type è à"), (std::vector<int>{0x8A, ' ', 0x85}));
  // The space after 5 is part of the typed text and must survive. Comments and blank lines deliver
  // nothing, and the indentation before a command is skipped.
  EXPECT_EQ(codesOf("type 5 \n# a comment\n\n  key Enter"), (std::vector<int>{'5', ' ', 13}));
}

TEST_F(InputTest, BadScriptLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {"key F11", "line 1: unknown key 'F11'"},
      {"type a\nkey", "line 2: unknown key ''"},
      {"type", "line 1: type needs a text"},
      {"ahead", "line 1: ahead needs a text"},
      {"type ✓", "line 1: a character of '✓' cannot be typed"},
      // No key types a control character or DEL; 0 would start an extended
      // key and take the next character as its scan code.
      {std::string("type x\0^2", 9), "line 1: a character of 'x^@^2' cannot be typed"},
      {"type a\tb", "line 1: a character of 'a^Ib' cannot be typed"},
      {"ahead \x1b", "line 1: a character of '^[' cannot be typed"},
      {"type x\x7f", "line 1: a character of 'x^?' cannot be typed"},
      {"type ☺", "line 1: a character of '☺' cannot be typed"},
      {"click 640 0", "line 1: click needs X Y within 0..639 and 0..479"},
      {"rclick 1", "line 1: rclick needs X Y within 0..639 and 0..479"},
      {"click 1 2 3", "line 1: click needs X Y within 0..639 and 0..479"},
      {"wait -5", "line 1: wait needs milliseconds"},
      {"wait 1.5", "line 1: wait needs milliseconds"},
      {"shot ../up", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"shot", "line 1: shot needs a name of letters, digits, '_', '-' and '.'"},
      {"fail-graphics 0", "line 1: fail-graphics needs a start number from 1"},
      {"\n\n# fine\npress F1", "line 4: unknown command 'press'"},
  };
  for (const Case& c : cases) {
    // A new backend for each case, so that nothing loaded by one can affect the error of the next.
    HeadlessBackend backend;
    std::string error;
    EXPECT_FALSE(backend.loadScript(c.script, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

TEST_F(InputTest, AScriptedKeyWaitsUntilTheProgramFindsTheBufferEmpty) {
  // The program empties the buffer before it reads: the key typed after it
  // has caught up is not eaten.
  std::vector<int> read;
  // A flush empties what is already waiting but does not fetch the next scripted line. So 'a' and
  // then F2 survive the flush before them, and F2 takes two reads, 0 and 0x3C.
  const ScriptRun run = runScript("type a\nkey F2", [&] {
    flushKeys();
    read.push_back(readKey());
    flushKeys();
    read.push_back(readKey());
    read.push_back(readKey());
    return 0;
  });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(read, (std::vector<int>{'a', 0, 0x3C}));
}

TEST_F(InputTest, FlushesInARowDoNotEatTheNextScriptedKey) {
  // A title screen: empty the buffer, wait for a key, empty it again; then
  // an entry line that empties the buffer before it reads.
  int read = -1;
  const ScriptRun run = runScript("key Enter\ntype s", [&] {
    flushKeys();
    // The first call has Enter delivered but still answers false, and the second one finds it. The
    // flush after the loop then removes Enter, and the one after that finds nothing and must leave
    // 's' in the script.
    while (!keyPressed()) {
    }
    flushKeys();
    flushKeys();
    read = readKey();
    return 0;
  });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(read, 's');
}

TEST_F(InputTest, AFlushFirstGathersTheInputThatHasArrived) {
  // Plays the part of a backend with input that has arrived but is not yet queued: its key enters
  // the queue only when gatherInput is called.
  struct Gathering : HeadlessBackend {
    void gatherInput() override {
      pushKey('g');
      ++gathered;
    }
    int gathered = 0;
  } backend;
  bool waitingAfter = true;
  runScript(
      "",
      [&] {
        // The flush must gather first and clear afterwards. In the other order 'g' would be left
        // in the queue, to be taken for an answer to the next question.
        flushKeys();
        waitingAfter = !keyQueueEmpty();
        return 0;
      },
      &backend);
  EXPECT_EQ(backend.gathered, 1);
  EXPECT_FALSE(waitingAfter);
}

TEST_F(InputTest, KeyPressedReportsAKeyOnlyOnTheCallAfterItsDelivery) {
  std::vector<bool> answers;
  runScript("type ab", [&] {
    // The call that finds the queue empty polls the backend and answers false, even though that
    // poll has just queued 'a'. The next call sees the key. Reading it empties the queue, and the
    // same pair of answers follows for 'b'.
    answers.push_back(keyPressed());  // delivers 'a'
    answers.push_back(keyPressed());
    readKey();
    answers.push_back(keyPressed());  // delivers 'b'
    answers.push_back(keyPressed());
    return 0;
  });
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
}

TEST_F(InputTest, KeysTypedAheadAreEatenByAFlush) {
  std::vector<int> read;
  // Keys given with ahead do not wait for an empty buffer. Those at the start of the script are
  // queued before the program runs, and the others come along with the line before them, here
  // Enter. The flush drops both codes of F9 and "zz", while 'c' is still in the script.
  const ScriptRun run =
      runScript("ahead xy\ntype b\nkey Enter\nahead-key F9\nahead zz\ntype c", [&] {
        flushKeys();  // the leading keys typed ahead are already waiting
        read.push_back(readKey());
        read.push_back(readKey());  // Enter; F9 and "zz" come with it
        flushKeys();
        read.push_back(readKey());
        return 0;
      });
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(read, (std::vector<int>{'b', 13, 'c'}));
}

TEST_F(InputTest, WithoutAFlushTheKeysTypedAheadComeInOrder) {
  EXPECT_EQ(codesOf("key Enter\nahead-key Up\nahead ok"), (std::vector<int>{13, 0, 72, 'o', 'k'}));
}

TEST_F(InputTest, APeekDeliversOneInputAndGoesOverWaitsAndShots) {
  HeadlessBackend backend;
  long long clockAfter = -1;
  std::vector<int> pressesSeen;
  // Waits and shots are carried out on the way and are not inputs themselves, so one look runs
  // through them and stops after the first click or key. The first look takes the clock to 300,
  // the second to 305.
  runScript(
      "wait 300\nshot a\nclick 10 20\nwait 5\ntype q",
      [&] {
        keyPressed();  // the wait, the shot and the click
        clockAfter = backend.now();
        pressesSeen.push_back(mouse(5).bx);
        keyPressed();  // the second wait and 'q'
        // The list holds a press count first and then the answer of keyPressed, turned into 1 for
        // true. The look before this one delivered 'q', so this one finds it.
        pressesSeen.push_back(keyPressed());
        return 0;
      },
      &backend);
  EXPECT_EQ(clockAfter, 300);
  EXPECT_EQ(backend.now(), 305);
  EXPECT_EQ(pressesSeen, (std::vector<int>{1, 1}));
  EXPECT_EQ(backend.shots().count("a"), 1u);
}

TEST_F(InputTest, ABlockedReadTakesClicksAndGoesOnToTheNextKey) {
  int x = -1, y = -1, key = -1;
  runScript("click 100 5\nrclick 300 300\nkey F3", [&] {
    // A read that blocks takes the lines one after another until a key comes, so both clicks are
    // done before F3 arrives. The second read takes the scan code, which would otherwise stay
    // queued.
    key = readKey();
    readKey();
    // The answer is the left press at (100, 5). The later right press at (300, 300) does not
    // replace it.
    const MouseRegs regs = mouse(5);
    x = regs.cx;
    y = regs.dx;
    return 0;
  });
  EXPECT_EQ(key, 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 5);
}

TEST_F(InputTest, WaitingAfterTheLastLineEndsTheRunWithCode3) {
  HeadlessBackend backend;
  const ScriptRun waiting = runScript(
      "type a",
      [] {
        readKey();
        readKey();
        return 0;
      },
      &backend);
  EXPECT_EQ(waiting.code, 3);
  EXPECT_EQ(waiting.message, "script ended while waiting for input");
  EXPECT_EQ(backend.linesLeft(), 0u);

  // A program that polls in a loop must end as well, or a script that is too short would hang the
  // test run.
  const ScriptRun polling = runScript("", [] {
    while (!keyPressed()) {
    }
    return 0;
  });
  EXPECT_EQ(polling.code, 3);

  // The backend is used a second time with a new script. The program ends by itself without
  // reading, so its own code 5 comes back with no message, and both lines are still left.
  const ScriptRun early = runScript(
      "type a\ntype b", [] { return 5; }, &backend);
  EXPECT_EQ(early.code, 5);
  EXPECT_TRUE(early.message.empty());
  EXPECT_EQ(backend.linesLeft(), 2u);
}

TEST_F(InputTest, FailGraphicsFailsTheNthStartWhereverItStands) {
  HeadlessBackend backend;
  std::vector<int> results;
  // The lines with fail-graphics hold from the start of the run: no key is read here, so "type a"
  // stays undelivered in front of them, and starts 2 and 4 fail all the same. Failed starts are
  // counted too, which makes 4 in all.
  runScript(
      "type a\nfail-graphics 2\nfail-graphics 4",
      [&] {
        for (int i = 0; i < 4; ++i) {
          initGraph("");
          results.push_back(graphResult());
        }
        return 0;
      },
      &backend);
  EXPECT_EQ(results, (std::vector<int>{kGraphOk, kGraphNotDetected, kGraphOk, kGraphNotDetected}));
  EXPECT_EQ(backend.graphicsStarts(), 4);
  // The failure's text is the backend's.
  EXPECT_EQ(graphErrorMsg(kGraphNotDetected), "graphics start 4 fails by the script");
}

TEST_F(InputTest, AFailedStartLeavesTheTextScreen) {
  // Starts as the opposite of the expected value, so the test cannot pass if the program never
  // gets as far as setting it.
  ScreenMode mode = ScreenMode::Graphics;
  runScript("fail-graphics 1", [&] {
    initGraph("a:\\program");
    mode = screenMode();
    return 0;
  });
  EXPECT_EQ(mode, ScreenMode::Text);
}

TEST_F(InputTest, WaitsAndTonesTakeVirtualTime) {
  HeadlessBackend backend;
  runScript(
      "",
      [&] {
        // delayMs moves the virtual clock and does not really wait, so the second entry is stamped
        // 500. The silence is recorded as a tone of 0 Hz.
        sound(1000);
        delayMs(500);
        noSound();
        return 0;
      },
      &backend);
  ASSERT_EQ(backend.tones().size(), 2u);
  EXPECT_EQ(backend.tones()[0].atMs, 0);
  EXPECT_EQ(backend.tones()[0].hz, 1000);
  EXPECT_EQ(backend.tones()[1].atMs, 500);
  EXPECT_EQ(backend.tones()[1].hz, 0);
}

TEST_F(InputTest, EachRunStartsFromAFreshPlatform) {
  // The first run leaves something behind in each part of the platform: a queued key, a painted
  // screen, a larger font, a recorded press, a visible pointer, the fast repeat and the graphics
  // mode.
  runScript("ahead leftover", [] {
    setFillStyleSolid(4);
    bar(0, 0, 639, 479);
    setTextStyle(TextFont::Default, TextDirection::Horizontal, 3);
    recordLeftPress(1, 2);
    mouse(1);  // shown
    setTypematicFast();
    initGraph("");
    return 0;
  });
  bool queueEmpty = false, fast = true, visible = true;
  int pixel = -1, width = -1, pressX = -1;
  ScreenMode mode = ScreenMode::Graphics;
  runScript("", [&] {
    queueEmpty = keyQueueEmpty();
    pixel = getPixel(320, 240);
    // One character is 8 pixels wide at size 1. With the size 3 of the first run it would be 24.
    width = textWidth("a");
    pressX = mouse(5).cx;
    visible = mousePointerVisible();
    fast = typematicFast();
    mode = screenMode();
    return 0;
  });
  EXPECT_TRUE(queueEmpty);
  EXPECT_EQ(pixel, 0);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(pressX, 0);
  EXPECT_FALSE(visible);
  EXPECT_FALSE(fast);
  EXPECT_EQ(mode, ScreenMode::Text);
}

TEST_F(InputTest, TheBackendSetBeforeARunIsSetAgainAfterIt) {
  Backend* before = &backend();
  Backend* during = nullptr;
  HeadlessBackend headless;
  runScript(
      "",
      [&] {
        during = &backend();
        return 0;
      },
      &headless);
  EXPECT_EQ(during, &headless);
  EXPECT_EQ(&backend(), before);
  // Also when the program fails with something else than its end.
  std::string message;
  // An exception that is not the program's own end passes through runOnBackend to the caller. The
  // earlier backend must be set again on that way out too, or the platform would keep pointing to
  // headless after this test has destroyed it.
  EXPECT_THROW(runOnBackend(
                   headless, []() -> int { throw std::runtime_error("broken"); }, message),
               std::runtime_error);
  EXPECT_EQ(&backend(), before);
}

TEST_F(InputTest, WithoutABackendAWaitForAKeyEndsTheProgram) {
  try {
    readKey();
    ADD_FAILURE() << "readKey returned";
  } catch (const ProgramExit& exit) {
    // With no backend there is nothing that could ever bring a key, so the read ends the program
    // with the same code 3 as a script that has run out.
    EXPECT_EQ(exit.code, 3);
  }
}

// Records how each look at the keyboard asks the backend to poll.
struct LookRecorder : Backend {
  std::vector<PollMode> modes;
  bool openGraphics(std::string&) override { return true; }
  // Notes the mode and delivers nothing, so the queue stays empty and each look has to poll again.
  void pollInput(PollMode mode) override { modes.push_back(mode); }
  void delay(int) override {}
  void tone(int) override {}
  void silence() override {}
  long long now() override { return 0; }
};

TEST_F(InputTest, ALookWithNothingDrawnSinceTheLastIsAWaitAtAPrompt) {
  LookRecorder recorder;
  // The platform keeps a pointer to this local object, so the test sets the backend to nullptr
  // again before the object goes out of scope.
  setBackend(&recorder);
  initGraph("");
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. They act
    // through the platform's free functions instead.
    void (*before)();  // between the previous look and this one
    PollMode expected;
  };
  // The steps build on each other and must stay in this order: each expected mode depends on what
  // happened since the look before it. Drawing makes the next look a Peek, while a flush does not
  // count as drawing.
  const Step steps[] = {
      {"the first look of the run", [] {}, PollMode::Peek},
      {"a look right after a look", [] {}, PollMode::Idle},
      {"and the next", [] {}, PollMode::Idle},
      {"a look after one drawing call", [] { putPixel(5, 5, 15); }, PollMode::Peek},
      {"a look after that one", [] {}, PollMode::Idle},
      {"a look after long drawing",
       [] {
         for (int i = 0; i < 10000; ++i) drawingHeartbeat();
       },
       PollMode::Peek},
      {"a look after a flush only", [] { flushKeys(); }, PollMode::Idle},
      {"the first look after the platform is reset", [] { resetKeyboard(); }, PollMode::Peek},
  };
  for (const Step& step : steps) {
    step.before();
    // Cleared after the step has run, so that polls made by the step itself are not counted as
    // part of the look.
    recorder.modes.clear();
    EXPECT_FALSE(keyPressed()) << step.what;
    ASSERT_EQ(recorder.modes.size(), 1u) << step.what;
    EXPECT_EQ(recorder.modes[0], step.expected) << step.what;
  }
  // A waiting key is answered without a poll.
  pushKey('a');
  // Emptied again, because the last look of the table left its mode here.
  recorder.modes.clear();
  EXPECT_TRUE(keyPressed());
  EXPECT_TRUE(recorder.modes.empty());
  setBackend(nullptr);
}

// Idle is a look like Peek headless: the script moves on one input at a time
// and no virtual time passes.
TEST_F(InputTest, HeadlessAnIdleLookDeliversOneInputAsAPeekDoes) {
  HeadlessBackend headless;
  std::string error;
  ASSERT_TRUE(headless.loadScript("click 10 20\ntype ab\n", error)) << error;
  setBackend(&headless);
  // The first poll stops after the click, so the press is known to the mouse service while the key
  // queue is still empty. The second poll brings 'a'.
  headless.pollInput(PollMode::Idle);
  const MouseRegs press = mouse(5);
  EXPECT_EQ(press.cx, 10);
  EXPECT_EQ(press.dx, 20);
  EXPECT_TRUE(keyQueueEmpty());
  headless.pollInput(PollMode::Idle);
  EXPECT_FALSE(keyQueueEmpty());
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(headless.now(), 0);
  setBackend(nullptr);
}

TEST_F(InputTest, TheKeyRepeatSetting) {
  EXPECT_FALSE(typematicFast());
  setTypematicFast();
  EXPECT_TRUE(typematicFast());
  resetKeyboard();
  EXPECT_FALSE(typematicFast());
}

TEST_F(InputTest, MouseResetClearsTheRecordedPressAndAnswersADriverWithTwoButtons) {
  // A press is recorded first so that the reset has something to clear. Afterwards both its
  // position and its count are 0.
  recordLeftPress(100, 200);
  const MouseRegs reset = mouse(0);
  EXPECT_EQ(reset.ax, 0xFFFF);
  EXPECT_EQ(reset.bx, 2);
  const MouseRegs press = mouse(5, 0);
  EXPECT_EQ(press.cx, 0);
  EXPECT_EQ(press.dx, 0);
  EXPECT_EQ(press.bx, 0);
}

TEST_F(InputTest, TheLastLeftPressIsReportedUntilTheNextOneWhereverThePointerGoes) {
  recordLeftPress(100, 200);
  setMousePointerPosition(300, 300);
  // The answer gives the place of the press, not the pointer's present place of (300, 300). bx
  // counts the presses since the last call and starts again from 0 when read, while the position
  // stays: a program must look at bx to tell a new click from an old one.
  MouseRegs first = mouse(5, 0);
  EXPECT_EQ(first.cx, 100);
  EXPECT_EQ(first.dx, 200);
  EXPECT_EQ(first.bx, 1);
  MouseRegs again = mouse(5, 0);
  EXPECT_EQ(again.cx, 100);
  EXPECT_EQ(again.dx, 200);
  EXPECT_EQ(again.bx, 0);  // no new press since the last call
  recordLeftPress(5, 6);
  recordLeftPress(575, 471);
  // Two presses came since the last call. Both are counted, but only the position of the later one
  // is kept.
  MouseRegs latest = mouse(5, 0);
  EXPECT_EQ(latest.cx, 575);
  EXPECT_EQ(latest.dx, 471);
  EXPECT_EQ(latest.bx, 2);
}

TEST_F(InputTest, TheRightButtonIsNeverReported) {
  int leftX = -1, rightX = -1;
  runScript("rclick 100 5\ntype a", [&] {
    // The right click stands before the key in the script, so it has been carried out by the time
    // this read returns.
    readKey();
    leftX = mouse(5, 0).cx;
    rightX = mouse(5, 1).cx;
    return 0;
  });
  EXPECT_EQ(leftX, 0);
  EXPECT_EQ(rightX, 0);
  int x, y;
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 100);  // the right press moved the pointer all the same
  EXPECT_EQ(y, 5);
  recordLeftPress(7, 8);
  // With bx = 1 the call asks about the right button. It must answer 0 even though a left press is
  // now recorded.
  EXPECT_EQ(mouse(5, 1).cx, 0);
  EXPECT_EQ(mouse(5, 1).bx, 0);
}

TEST_F(InputTest, SetPositionMovesThePointerWithinTheScreen) {
  mouse(4, 0, 320, 240);
  int x, y;
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  const MouseRegs where = mouse(3);
  EXPECT_EQ(where.cx, 320);
  EXPECT_EQ(where.dx, 240);
  // As an unsigned 16-bit value -3 is 65533. The service has to read it as signed to put the
  // pointer on row 0; taken as it stands it would end at the bottom, 479. The column 700 is cut to
  // 639.
  mouse(4, 0, 700, static_cast<std::uint16_t>(-3));
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  // Moving the pointer is no press.
  EXPECT_EQ(mouse(5, 0).cx, 0);
}

// The calls behave like a counter that starts at -1, is capped at 0 and shows the pointer at 0.
// Two shows leave it at 0 and one hide makes it -1. A second hide gives -2, so the next show
// reaches only -1 and the one after it 0.
TEST_F(InputTest, ShowAndHideCountLikeADriver) {
  EXPECT_FALSE(mousePointerVisible());
  mouse(1);
  EXPECT_TRUE(mousePointerVisible());
  mouse(1);
  mouse(2);
  EXPECT_FALSE(mousePointerVisible());  // one hide undoes any number of shows
  mouse(2);
  mouse(1);
  EXPECT_FALSE(mousePointerVisible());  // two hides need two shows
  mouse(1);
  EXPECT_TRUE(mousePointerVisible());
  // A reset hides the pointer whatever the count was and puts it in the middle of the screen.
  mouse(0);
  EXPECT_FALSE(mousePointerVisible());
  int x, y;
  mousePointerPosition(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

TEST_F(InputTest, ThePointerIsNeverDrawnIntoTheFramebuffer) {
  // The pointer is shown at (10, 10), and the pixels at and near its position must still read 0.
  // Otherwise getImage or getPixel would pick up the pointer as part of the program's drawing.
  mouse(4, 0, 10, 10);
  mouse(1);
  EXPECT_EQ(getPixel(10, 10), 0);
  EXPECT_EQ(getPixel(11, 12), 0);
}

}  // namespace
