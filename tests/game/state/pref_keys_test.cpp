/*
 * Checks that an empty preference store reads as zero for the listed keys, that those keys are
 * distinct, and that gun keys exist for 1 to 9 alone.
 */
#include "state/PrefKeys.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "state/LevelIndex.h"

namespace game {
namespace {

TEST(PrefKeysTest, FirstStartReadsZeroForEveryKey) {
  // mkdtemp overwrites the six X characters in place, so it needs a writable string, which
  // afterwards holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "state-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  {
    // The inner scope destroys the engine and its store before the directory is removed.
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    engine.addSystem<engine::PrefStore>(std::filesystem::path(pattern) / "fresh");
    for (std::string_view key : PrefKeys::all) {
      EXPECT_EQ(engine::Prefs::getInt(key), 0) << key;
    }
    // So: no coins, level 0 the only open level, mode 2 closed, the privacy question
    // asked, and every rifle but rifle 0 locked.
    EXPECT_FALSE(LevelIndex::isModeTwoOpen(engine::Prefs::getInt(PrefKeys::Unlocked)));
    for (int gun = 1; gun <= 9; ++gun) EXPECT_EQ(engine::Prefs::getInt(PrefKeys::gunKey(gun)), 0);
  }
  std::filesystem::remove_all(pattern);
}

TEST(PrefKeysTest, KeysAreTheStoredNamesAndDistinct) {
  EXPECT_EQ(PrefKeys::Coins, "Coins");
  EXPECT_EQ(PrefKeys::TalvoAds, "TalvoAds");
  // A set drops duplicates, so a repeated key makes it smaller than the list.
  std::set<std::string_view> distinct(PrefKeys::all.begin(), PrefKeys::all.end());
  EXPECT_EQ(distinct.size(), PrefKeys::all.size());
}

TEST(PrefKeysTest, GunKeysExistForRiflesOneToNineOnly) {
  struct Case {
    int gun;
    std::string_view key;
  };
  // The neighbours 0 and 10 and a negative number give an empty key.
  for (const Case& c : {Case{1, "Gun1"}, Case{5, "Gun5"}, Case{9, "Gun9"}, Case{0, ""},
                        Case{10, ""}, Case{-1, ""}}) {
    EXPECT_EQ(PrefKeys::gunKey(c.gun), c.key) << c.gun;
  }
}

}  // namespace
}  // namespace game
