// grafelio script FILE [--shots DIR], run as the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render.h"

namespace {

// The code stays -1 when the program could not be started or did not exit normally, so it matches
// none of the codes expected below.
struct Outcome {
  int code = -1;
  std::string output;  // standard output and standard error together
};

// The arguments go to the shell as they are, so callers quote their own paths. Input comes from
// /dev/null: a read meets end of file at once instead of waiting at a terminal.
Outcome runGrafelio(const std::string& arguments) {
  Outcome outcome;
  const std::string command =
      std::string("'") + GRAFELIO_BINARY + "' " + arguments + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  // Reading to the end before pclose keeps the program from blocking on a full pipe.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) outcome.output += buffer;
  const int status = pclose(pipe);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class ScriptCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("grafelio-script-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left under the same test name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(path) << text;
    return "'" + path.string() + "'";
  }
  std::filesystem::path folder_;
};

TEST_F(ScriptCommandTest, BadArgumentsEndWithCode2AndOneLine) {
  struct Case {
    std::string arguments, message;
  };
  // The files are written while this array is built, before the first run. Neither a nor b is
  // created, so the last row also expects the count of files to be reported ahead of an unreadable
  // one.
  const Case cases[] = {
      {"script", "grafelio: script needs a FILE (try grafelio --help)\n"},
      {"script '" + (folder_ / "none.txt").string() + "'",
       "grafelio: cannot read script '" + (folder_ / "none.txt").string() + "'\n"},
      {"script " + write("ok.txt", "") + " --frob",
       "grafelio: unknown option '--frob' (try grafelio --help)\n"},
      {"script " + write("ok.txt", "") + " --shots", "grafelio: --shots needs a folder\n"},
      {"script a b", "grafelio: script takes one FILE\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = runGrafelio(c.arguments);
    EXPECT_EQ(outcome.code, 2) << c.arguments;
    EXPECT_EQ(outcome.output, c.message) << c.arguments;
  }
}

TEST_F(ScriptCommandTest, ABadScriptLineIsReportedWithItsFileAndLine) {
  const std::string file = write("bad.txt", "type sin(x)\npress F1\n");
  const Outcome outcome = runGrafelio("script " + file);
  EXPECT_EQ(outcome.code, 2);
  EXPECT_EQ(outcome.output,
            "grafelio: " + (folder_ / "bad.txt").string() + ": line 2: unknown command 'press'\n");
}

TEST_F(ScriptCommandTest, ShotsGoToTheFolderAndAnEndedScriptEndsTheProgram) {
  // The script supplies no key, so it runs out while the title screen still waits: hence code 3,
  // with the shot already saved.
  const std::string file = write("title.txt", "# the title screen waits for a key\nshot title\n");
  const Outcome outcome =
      runGrafelio("script " + file + " --shots '" + (folder_ / "shots").string() + "'");
  EXPECT_EQ(outcome.code, 3);
  EXPECT_EQ(outcome.output, "grafelio: script ended while waiting for input\n");
  IndexedImage title;
  ASSERT_TRUE(readPng((folder_ / "shots" / "title.png").string(), title));
  EXPECT_EQ(title.width, 640);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.attr"));
}

}  // namespace
