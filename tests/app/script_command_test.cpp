// grafelio script FILE [--shots DIR], run as the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/common/run_command.h"

namespace {

class ScriptCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("grafelio-script-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path) << text;
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(ScriptCommandTest, BadArgumentsEndWithCode2AndOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::string none = (folder_ / "none.txt").string();
  const Case cases[] = {
      {{"script"}, "grafelio: script needs a FILE (try grafelio --help)\n"},
      {{"script", none}, "grafelio: cannot read script '" + none + "'\n"},
      {{"script", write("ok.txt", ""), "--frob"},
       "grafelio: unknown option '--frob' (try grafelio --help)\n"},
      {{"script", write("ok.txt", ""), "--shots"}, "grafelio: --shots needs a folder\n"},
      {{"script", "a", "b"}, "grafelio: script takes one FILE\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += "[" + arg + "]";
    SCOPED_TRACE(shown);
    const CommandOutcome outcome = runGrafelio(c.args);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, c.message);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST_F(ScriptCommandTest, ABadScriptLineIsReportedWithItsFileAndLine) {
  const std::string file = write("bad.txt", "type sin(x)\npress F1\n");
  const CommandOutcome outcome = runGrafelio({"script", file});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_EQ(outcome.err, "grafelio: " + file + ": line 2: unknown command 'press'\n");
  EXPECT_EQ(outcome.out, "");
}

TEST_F(ScriptCommandTest, ShotsGoToTheFolderAndAnEndedScriptEndsTheProgram) {
  const std::string file = write("title.txt", "# the title screen waits for a key\nshot title\n");
  const CommandOutcome outcome =
      runGrafelio({"script", file, "--shots", (folder_ / "shots").string()});
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_EQ(outcome.err, "grafelio: script ended while waiting for input\n");
  EXPECT_EQ(outcome.out, "");
  IndexedImage title;
  ASSERT_TRUE(readPng((folder_ / "shots" / "title.png").string(), title));
  EXPECT_EQ(title.width, 640);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "shots" / "title.attr"));
}

}  // namespace
