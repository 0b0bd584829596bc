/*
 * Starts the real program as a child process and checks its exit status, its output and what it
 * leaves on disk when the data folder or the flags are unusable. Each test works in its own
 * temporary root, which SetUp creates and TearDown removes. Tests prepare files, owners, modes or
 * a lock under that root, call run, and pass a refused result to expectOneLineRefusal. Some also
 * run the program successfully, to show that the prepared obstacle alone causes the refusal.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "prefs/folder_lock.h"
#include "support/run_program.h"

namespace app {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// Runs of the real program that must be refused at start with one line and status 2, before
// a scene is built or a file is written.
class StartRefusalTest : public ::testing::Test {
 protected:
  // The process id and test name keep test processes that run at the same time out of each other's
  // folders. The removal clears anything left under the same name, and the mode is set explicitly
  // because the umask affects what create_directories gives.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("scopehunt-start-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "scratch");
    fs::permissions(root, fs::perms::owner_all);
  }
  // The error_code overload reports failure without throwing, so a cleanup problem does not turn
  // into a test failure.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  testing_support::ProgramRun run(const std::vector<std::string>& args,
                                  const std::vector<std::string>& env = {}) {
    return testing_support::runProgram(SCOPEHUNT_PROGRAM, args, env, root / "scratch");
  }

  fs::path root;
};

// The text in about ties the refusal to its expected cause, as status 2 alone would also match a
// refusal for some other reason; shown only labels a failure.
void expectOneLineRefusal(const testing_support::ProgramRun& result, const std::string& about,
                          const std::string& shown) {
  EXPECT_EQ(result.status, 2) << shown << ": " << result.err;
  EXPECT_THAT(result.err, StartsWith("scopehunt: ")) << shown;
  EXPECT_THAT(result.err, HasSubstr(about)) << shown;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << shown << ": " << result.err;
  EXPECT_TRUE(result.out.empty()) << shown << ": " << result.out;
}

TEST_F(StartRefusalTest, UnusableFoldersAndFlagsExitTwoWithOneLine) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // program starts. As a plain file it can serve neither as the data folder nor as the parent of
  // one.
  std::ofstream(root / "a-file") << "x";
  fs::create_directories(root / "open-to-all");
  fs::permissions(root / "open-to-all", fs::perms::all);
  const std::string data = (root / "data").string();
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string about;
  };
  // In the row with SCOPEHUNT_DATA_DIR the message must name /nonexistent although --data-dir
  // gives another path, so the variable is not masked by the flag. The last two rows combine flags
  // that are valid alone but not together.
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "1", "--data-dir", (root / "a-file").string()}, {}, "a-file"},
      {{"--headless", "--frames", "1", "--data-dir", (root / "a-file" / "save").string()},
       {},
       "a-file"},
      {{"--headless", "--frames", "1", "--data-dir", (root / "open-to-all").string()},
       {},
       "written by others"},
      {{"--headless", "--frames", "1", "--data-dir", data},
       {"SCOPEHUNT_DATA_DIR=/nonexistent"},
       "/nonexistent"},
      {{"--headless", "--autoplay", "--levels", "0", "--data-dir", data, "--screenshots",
        (root / "a-file" / "shots").string()},
       {},
       "--screenshots"},
      {{"--headless", "--frames", "1", "--seed", "99999999999999999999999", "--data-dir", data},
       {},
       "--seed"},
      {{"--headless", "--autoplay", "--frames", "5", "--data-dir", data}, {}, "--frames"},
      {{"--headless", "--screenshots", (root / "shots").string(), "--frames", "5"}, {}, "--frames"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    expectOneLineRefusal(run(c.args, c.env), c.about, shown);
  }
  // Nothing of a refused run lands in the data folder.
  EXPECT_FALSE(fs::exists(root / "data" / "scopehunt.log"));
}

TEST_F(StartRefusalTest, FolderOfAnotherUserIsRefused) {
  const fs::path theirs = root / "theirs";
  fs::create_directories(theirs);
  fs::permissions(theirs, fs::perms::owner_all);
  // Giving a folder to another user normally needs elevated rights, so without them the test is
  // skipped rather than failed.
  if (::chown(theirs.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give a folder away";
  expectOneLineRefusal(run({"--headless", "--frames", "1", "--data-dir", theirs.string()}),
                       "another user", "theirs");
}

TEST_F(StartRefusalTest, SecondGameOnOneFolderIsRefusedWhileTheFirstRuns) {
  const fs::path folder = root / "save";
  const std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir",
                                         folder.string()};
  // A first successful run shows that these arguments are accepted, so the refusal below can only
  // come from the lock.
  ASSERT_EQ(run(args).status, 0);
  {
    // The lock is held by the test process while the child tries to start. Leaving this block
    // destroys it, and the run after the block must then succeed on the same folder.
    engine::FolderLock first;
    std::string error;
    ASSERT_TRUE(first.acquire(folder, error)) << error;
    expectOneLineRefusal(run(args), "another scopehunt", "locked");
  }
  EXPECT_EQ(run(args).status, 0);
}

TEST_F(StartRefusalTest, LogIsOwnerOnlyAndNeverFollowsAPlantedLink) {
  const fs::path folder = root / "save";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all);
  std::ofstream(root / "victim") << "precious\n";
  // The log's name already exists as a link to another file. The run must still exit with 0, and
  // the link's target must keep its text.
  fs::create_symlink(root / "victim", folder / "scopehunt.log");
  EXPECT_EQ(run({"--headless", "--frames", "1", "--data-dir", folder.string()}).status, 0);
  std::ifstream victim(root / "victim");
  std::string text((std::istreambuf_iterator<char>(victim)), {});
  EXPECT_EQ(text, "precious\n");

  // Removing the path deletes the link and not its target, so the next run creates the log as a
  // new file whose mode can be checked.
  fs::remove(folder / "scopehunt.log");
  ASSERT_EQ(run({"--headless", "--frames", "1", "--data-dir", folder.string()}).status, 0);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "scopehunt.log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace app
