/*
 * Runs the preference store against a disk that fails on demand. A hook is called for the file
 * calls of loading and saving and returns 0 to let a call through or an errno value to make it
 * fail. The tests first count the calls of a good save and then fail them one by one, or fail one
 * kind of call for many frames, and compare the file on disk, the store's state and the logged
 * lines. The hook is global, so each test sets it just before the step it is meant to disturb.
 */
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "prefs/pref_store.h"
#include "prefs/safe_file.h"
#include "prefs_fixture.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// The save on a disk that fails: every system call of the save path can be made to fail
// through the file seam the store writes through.
class PrefStoreStorageTest : public PrefsTest {
 protected:
  void TearDown() override {
    // The hooks set here capture this fixture or locals of a test, so the global hook has to be
    // cleared before those objects are gone, even when an assertion ended the test early.
    setFileFaultHookForTests(nullptr);
    PrefsTest::TearDown();
  }

  // Fails the `failing`-th call (0-based) of the save path from now on with `code`, once.
  void failCall(int failing, int code) {
    calls_ = 0;
    // The counter is compared before it is raised. With `failing` 2, the calls numbered 0 and 1
    // pass, the third returns `code`, and the ones after it pass again, so the next save can
    // succeed without clearing the hook.
    setFileFaultHookForTests(
        [this, failing, code](FileCall) { return calls_++ == failing ? code : 0; });
  }
  // Counts the calls without failing any.
  int countCalls(const std::function<void()>& action) {
    // Starting from zero keeps calls counted for an earlier case out of this total.
    calls_ = 0;
    setFileFaultHookForTests([this](FileCall) {
      ++calls_;
      return 0;
    });
    action();
    setFileFaultHookForTests(nullptr);
    return calls_;
  }

  // Shared by the two hooks above; each helper resets it before installing its hook.
  int calls_ = 0;
};

TEST_F(PrefStoreStorageTest, EachFailingCallOfASaveKeepsTheOldSaveAndTheNextSaveWorks) {
  {
    PrefStore store(folder);
    store.setInt("Coins", 100);
    ASSERT_TRUE(store.save());
  }
  const std::string before = readFile(file());
  int saveCalls = 0;
  {
    PrefStore store(folder);
    store.setInt("Coins", 1);
    // Counted while a save file already exists, because the failing saves below also replace an
    // existing file and so should make the same calls.
    saveCalls = countCalls([&store] { ASSERT_TRUE(store.save()); });
    // Puts 100 back on disk, the value that each failing case below takes as the old save.
    store.setInt("Coins", 100);
    ASSERT_TRUE(store.save());
  }
  // The loop below runs up to saveCalls, so a count that is too small would let it pass while
  // testing little or nothing.
  ASSERT_GE(saveCalls, 8) << "folder, temporary file, mode, write, flush, close, rename, folder";

  for (int code : {EIO, ENOSPC}) {
    for (int failing = 0; failing < saveCalls; ++failing) {
      SCOPED_TRACE(::testing::Message() << "call " << failing << " fails with " << code);
      errors.clear();
      // A fresh store per case starts with no failures behind it, so this case has to log its own
      // error line.
      PrefStore store(folder);
      // Each case writes its own number, such as 203 when call 3 fails, so the file shows which
      // save it came from.
      store.setInt("Coins", 200 + failing);
      failCall(failing, code);
      EXPECT_FALSE(store.save());
      EXPECT_TRUE(store.notSaving());
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_THAT(errors[0], HasSubstr("could not save"));
      EXPECT_THAT(errors[0], HasSubstr(std::strerror(code)));
      // The file is the old save or the new one, whole; only a failure after the rename
      // (flushing the folder) can leave the new one.
      const PrefParse onDisk = PrefFormat::parse(readFile(file()));
      EXPECT_FALSE(onDisk.damaged());
      const std::int32_t coins = onDisk.values.at("Coins");
      // With 8 calls, the new value is accepted when call 6 or 7 failed; for calls 0 to 5 the file
      // must still say 100.
      EXPECT_TRUE(coins == 100 || (coins == 200 + failing && failing >= saveCalls - 2)) << coins;
      EXPECT_TRUE(filesStartingWith("prefs.txt.tmp-").empty());

      // The hook is still installed but has used up its one failure, so this save goes through
      // with the value that failed before.
      EXPECT_TRUE(store.save());
      EXPECT_FALSE(store.notSaving());
      // A second store reads the value from disk, which the first store's memory could not prove.
      EXPECT_EQ(PrefStore(folder).getInt("Coins"), 200 + failing);
      // Back to the old save for the next case.
      store.setInt("Coins", 100);
      ASSERT_TRUE(store.save());
    }
  }
  EXPECT_EQ(readFile(file()), before);
}

TEST_F(PrefStoreStorageTest, AFailingDiskIsRetriedWithGrowingPausesAndLoggedOncePerRun) {
  PrefStore store(folder);
  int attempts = 0;
  // Creating the temporary file stands for one save attempt, so counting that call counts the
  // attempts, and failing it stops each attempt there.
  setFileFaultHookForTests([&attempts](FileCall call) {
    if (call == FileCall::CreateTemp) ++attempts;
    return call == FileCall::CreateTemp ? ENOSPC : 0;
  });
  store.setInt("Coins", 5);
  // 600 frames are ten seconds at 60 frames a second.
  for (int frame = 0; frame < 600; ++frame) store.endFrame();
  // Ten seconds of frames: a handful of retries, not one a frame, and one line for them all.
  EXPECT_GE(attempts, 5);
  EXPECT_LE(attempts, 12);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(store.notSaving());

  setFileFaultHookForTests(nullptr);
  // The disk works again, but the store may still be waiting out a pause. One frame more than the
  // longest pause is enough for a retry, and the loop ends early once the value is saved.
  for (int frame = 0; frame <= PrefStore::kLongestRetryPause && store.dirty(); ++frame) {
    store.endFrame();
  }
  EXPECT_FALSE(store.notSaving());
  EXPECT_EQ(PrefStore(folder).getInt("Coins"), 5);

  // A second run of failures is a new streak with its own line.
  setFileFaultHookForTests([](FileCall call) { return call == FileCall::Rename ? EIO : 0; });
  store.setInt("Coins", 6);
  store.endFrame();
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PrefStoreStorageTest, APassingReadErrorAtStartIsRetriedNotTakenForDamage) {
  {
    // No explicit save: the store writes its changes when it is destroyed at the end of this
    // block.
    PrefStore store(folder);
    store.setInt("Coins", 900);
    store.setInt("Unlocked", 12);
  }
  int reads = 0;
  // The counter moves on Read calls alone, because && skips it for the others. The first read
  // fails with EIO and the later ones pass.
  setFileFaultHookForTests(
      [&reads](FileCall call) { return call == FileCall::Read && reads++ == 0 ? EIO : 0; });
  PrefStore store(folder);
  EXPECT_EQ(store.getInt("Coins"), 900);
  EXPECT_EQ(store.getInt("Unlocked"), 12);
  EXPECT_FALSE(store.notSaving());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(filesStartingWith("prefs.damaged-").empty());
  EXPECT_TRUE(filesStartingWith("prefs.unreadable-").empty());
}

TEST_F(PrefStoreStorageTest, ASaveThatStaysUnreadableIsNeverWrittenOver) {
  {
    PrefStore store(folder);
    store.setInt("Coins", 900);
  }
  const std::string before = readFile(file());
  // The hook must be in place before the store is constructed, since loading happens in the
  // constructor.
  setFileFaultHookForTests([](FileCall call) { return call == FileCall::Open ? EIO : 0; });
  {
    PrefStore store(folder);
    // From here on the disk works, so the refusals below come from the store's read-only state and
    // not from a failing call.
    setFileFaultHookForTests(nullptr);
    EXPECT_TRUE(store.readOnly());
    EXPECT_TRUE(store.notSaving());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("without saving"));
    store.setInt("Coins", 0);
    for (int frame = 0; frame < 10; ++frame) store.endFrame();
    EXPECT_FALSE(store.save());
  }
  EXPECT_EQ(readFile(file()), before);
  EXPECT_EQ(errors.size(), 1u);
  // A store opened later loads the old 900, so the read-only state belongs to one store object and
  // is not kept on disk.
  EXPECT_EQ(PrefStore(folder).getInt("Coins"), 900) << "there once the disk reads again";
}

TEST_F(PrefStoreStorageTest, ASaveOverOneMegabyteIsSetAsideUnread) {
  std::string huge(PrefFormat::kHeader);
  huge += '\n';
  // Appends lines until the text is over the limit. Each line is well formed, which leaves size as
  // the one reason to refuse the file.
  for (int i = 0; huge.size() <= PrefStore::kLargestFile; ++i) {
    huge += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  writeFile(file(), huge);
  PrefStore store(folder);
  EXPECT_EQ(store.size(), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("larger than"));
  const auto aside = filesStartingWith("prefs.too-large-");
  ASSERT_EQ(aside.size(), 1u);
  // The equal size shows that the file was set aside whole, not cut at the limit.
  EXPECT_EQ(std::filesystem::file_size(aside[0]), huge.size());
  store.setInt("Coins", 1);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(PrefStore(folder).getInt("Coins"), 1);
}

TEST_F(PrefStoreStorageTest, TemporaryFilesOfAKilledSaveGoAtStartEvenWithoutASave) {
  // One name carries the store's own temporary prefix and the other merely resembles it; the
  // cleanup must tell them apart. The value inside the leftover must not be loaded either, as the
  // size of 0 shows.
  writeFile(folder / "prefs.txt.tmp-AbC123", "Coins=5\n");
  writeFile(folder / "other.tmp-keep", "not ours");
  PrefStore store(folder);
  EXPECT_TRUE(filesStartingWith("prefs.txt.tmp-").empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "other.tmp-keep"));
  EXPECT_EQ(store.size(), 0u);
}

}  // namespace
}  // namespace engine::testing
