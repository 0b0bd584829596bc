/*
 * Covers the life of a preference store on a working disk: defaults, changes in memory, saving,
 * and what a later start finds. Most tests write through one store in an inner block, let it be
 * destroyed, and then open a second store on the same folder, so the checks go through the file
 * and not through memory. Others plant a damaged, blocked or unreadable file first and check what
 * is kept, what is used and how often it is logged. The log lines are gathered in the fixture's
 * vectors and add up across all stores of a test.
 */
#include "prefs/pref_store.h"

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "prefs_fixture.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

using PrefStoreTest = PrefsTest;

TEST_F(PrefStoreTest, AbsentKeysReadTheDefaultAndAMissingFileIsSilent) {
  PrefStore store(folder);
  EXPECT_EQ(store.getInt("Coins"), 0);
  EXPECT_EQ(store.getInt("Coins", 42), 42);
  EXPECT_FALSE(store.hasKey("Coins"));
  // Reading with a default must not store that default, or each lookup would cause a save.
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefStoreTest, ValuesAndAwkwardKeysSurviveARestart) {
  // The keys hold characters that mean something in the file: the separator, the escape sign, a
  // line break, outer spaces, a leading '#', control characters and UTF-8 bytes.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"Coins", 120},
      {"Unlocked", 0},
      {"Min", INT32_MIN},
      {"Max", INT32_MAX},
      {"a=b", 1},
      {"100%", 2},
      {"two\nlines", 3},
      {" spaced key ", 4},
      {"#not a comment", 5},
      {"tab\there\r", 6},
      {"\xC3\xA9t\xC3\xA9", 7},
  };
  {
    PrefStore store(folder);
    for (const auto& [key, value] : cases) store.setInt(key, value);
    ASSERT_TRUE(store.save());
  }
  PrefStore reopened(folder);
  EXPECT_EQ(reopened.size(), cases.size());
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(reopened.hasKey(key)) << key;
    // The default of -99 is none of the stored values, so a lost key cannot pass for a value of 0,
    // as it could for Unlocked.
    EXPECT_EQ(reopened.getInt(key, -99), value) << key;
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefStoreTest, DeletesReachTheFile) {
  {
    PrefStore store(folder);
    store.setInt("Coins", 5);
    store.setInt("Gun1", 1);
    store.save();
    // Deleted after the explicit save, so the file still holds Coins here; the removal gets there
    // through the save in the destructor.
    store.deleteKey("Coins");
    EXPECT_TRUE(store.dirty());
  }
  {
    PrefStore store(folder);
    EXPECT_FALSE(store.hasKey("Coins"));
    EXPECT_EQ(store.getInt("Gun1"), 1);
    // Left to the destructor as well: an emptied store has to overwrite the old file, or Gun1
    // would come back.
    store.deleteAll();
  }
  PrefStore store(folder);
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(PrefStoreTest, FileIsOwnerOnlyWhateverTheUmask) {
  // With a umask of 0 the system takes no permission bits away, so the modes checked below are
  // those the store sets itself. The mask is process-wide, and the block uses EXPECT rather than
  // ASSERT so that the line restoring it is reached.
  mode_t previous = ::umask(0);
  {
    PrefStore store(folder / "nested");
    store.setInt("Coins", 1);
    EXPECT_TRUE(store.save());
  }
  ::umask(previous);
  struct stat info {};
  ASSERT_EQ(::stat((folder / "nested" / "prefs.txt").c_str(), &info), 0);
  // Masking with 0777 drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((folder / "nested").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The fixture names this folder without creating it, so the store made it on the way to "nested"
  // and the parent must be private too.
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(PrefStoreTest, SaveInterruptedBeforeItsRenameLeavesThePreviousFileWhole) {
  {
    PrefStore store(folder);
    store.setInt("Coins", 100);
    store.setInt("Unlocked", 4);
    ASSERT_TRUE(store.save());
  }
  const std::string before = readFile(file());
  {
    PrefStore store(folder);
    // Makes the write stop once its temporary file exists but before it takes the real name, as if
    // the process had died there.
    store.setSaveStopForTests(AtomicWriteStop::BeforeRename);
    store.setInt("Coins", 999);
    store.deleteKey("Unlocked");
    EXPECT_FALSE(store.save());
    // The change still counts as unsaved, so it is not dropped after a failed save.
    EXPECT_TRUE(store.dirty());
    // The "crashed" writer leaves its temporary file behind.
    EXPECT_EQ(filesStartingWith("prefs.txt.tmp-").size(), 1u);
  }  // the destructor's save stops before the rename too
  EXPECT_EQ(readFile(file()), before);

  // Opening the store again both loads the old values and removes the leftover temporary file.
  PrefStore reopened(folder);
  EXPECT_EQ(reopened.getInt("Coins"), 100);
  EXPECT_EQ(reopened.getInt("Unlocked"), 4);
  EXPECT_TRUE(filesStartingWith("prefs.txt.tmp-").empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefStoreTest, FailedSaveIsLoggedOnceAndRetriedUntilItWorks) {
  // A file where the data folder should be makes every save fail.
  writeFile(root / "blocked", "not a folder");
  // The parent of this path is a regular file, so the folder cannot be created. Unlike permission
  // bits, this also stops a test run as root.
  PrefStore store(root / "blocked" / "data");
  store.setInt("Coins", 7);
  EXPECT_FALSE(store.save());
  // Whether these frames retry or wait out a pause, they must not add a second error line.
  store.endFrame();
  store.endFrame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("could not save"));
  EXPECT_TRUE(store.dirty());

  std::filesystem::remove(root / "blocked");
  // The retry after the failure may be up to the longest pause away, so the loop allows one frame
  // more and stops once nothing is left to save.
  for (int frame = 0; frame <= PrefStore::kLongestRetryPause && store.dirty(); ++frame) {
    store.endFrame();
  }
  EXPECT_FALSE(store.dirty());
  EXPECT_FALSE(store.notSaving());
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(PrefStore(root / "blocked" / "data").getInt("Coins"), 7);
}

TEST_F(PrefStoreTest, DamagedFileIsReportedOnceKeptAsideAndItsValidKeysUsed) {
  const std::string damaged =
      "# scopehunt preferences, format 1\n"
      "Coins=10\n"
      "this line is junk\n"
      "Unlocked=99999999999\n"
      "Gun1=1\n"
      "Coins=20\n";
  writeFile(file(), damaged);
  {
    PrefStore store(folder);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(file().string()));
    EXPECT_THAT(warnings[0], HasSubstr("2 unreadable lines (3, 4)"));
    EXPECT_THAT(warnings[0], HasSubstr("Coins on line 6"));
    EXPECT_EQ(store.getInt("Coins"), 20);
    EXPECT_EQ(store.getInt("Gun1"), 1);
    EXPECT_FALSE(store.hasKey("Unlocked"));

    auto kept = filesStartingWith("prefs.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(kept[0].string()));
    // The copy must match the original byte for byte, so the lines that could not be read remain
    // available to the player.
    EXPECT_EQ(readFile(kept[0]), damaged);
    store.endFrame();
  }
  // The rewritten file is clean, so the next start reports nothing.
  PrefStore reopened(folder);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(reopened.getInt("Coins"), 20);
  EXPECT_EQ(filesStartingWith("prefs.damaged-").size(), 1u);
}

TEST_F(PrefStoreTest, SecondDamagedFileInTheSameSecondGetsItsOwnCopy) {
  // Both starts run back to back, so a copy named by the second alone would overwrite the first.
  writeFile(file(), "junk\n");
  { PrefStore store(folder); }
  writeFile(file(), "more junk\n");
  { PrefStore store(folder); }
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(filesStartingWith("prefs.damaged-").size(), 2u);
}

TEST_F(PrefStoreTest, UnreadableFileIsLeftAloneAndNotWrittenOver) {
  // A folder in place of the file exists but cannot be read as a file, which differs from a
  // missing file: the store must not treat it as a fresh start.
  std::filesystem::create_directories(file());
  writeFile(file() / "inside", "kept");
  PrefStore store(folder);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("without saving"));
  EXPECT_EQ(store.size(), 0u);
  EXPECT_TRUE(store.notSaving());
  // The value can be set in memory, but the save has to be refused and what lies at the path left
  // as it was.
  store.setInt("Coins", 3);
  EXPECT_FALSE(store.save());
  store.endFrame();
  EXPECT_EQ(readFile(file() / "inside"), "kept");
  EXPECT_EQ(errors.size(), 1u) << "said once";
}

TEST_F(PrefStoreTest, EmptyKeyIsRefusedWithALogLine) {
  PrefStore store(folder);
  // Refused before anything changes: no entry is made, the store stays clean, and one error tells
  // the caller.
  store.setInt("", 5);
  EXPECT_FALSE(store.hasKey(""));
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
