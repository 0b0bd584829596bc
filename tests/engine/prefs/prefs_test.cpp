/*
 * Tests the static preference calls that game code uses without holding a store. They act on the
 * store added to the running engine, so each test builds an engine first, with or without that
 * system. The checks then compare what the calls return with the store object, the file on disk
 * and the log.
 */
#include "prefs/prefs.h"

#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/component.h"
#include "core/engine.h"
#include "prefs/pref_store.h"
#include "prefs_fixture.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// Writes a preference from its per-frame step in the frame it is told to.
class CoinWriter final : public Behaviour {
  ENGINE_COMPONENT(CoinWriter)
  int writeInFrame = 0;
  int frames = 0;

 protected:
  void update() override {
    // The count is raised before the comparison, so a value of 2 writes in the second frame.
    if (++frames == writeInFrame) Prefs::setInt("Coins", 250);
  }
};

using PrefsFrontTest = PrefsTest;

TEST_F(PrefsFrontTest, WriteInAFrameIsOnDiskWhenThatFrameEnds) {
  Engine engine(std::make_unique<FixedClock>());
  engine.addSystem<PrefStore>(folder);
  engine.createObject("writer")->addComponent<CoinWriter>()->writeInFrame = 2;

  engine.runFrame();
  // The first frame changes nothing, so it must not create a file.
  EXPECT_FALSE(std::filesystem::exists(file()));
  engine.runFrame();
  EXPECT_EQ(Prefs::getInt("Coins"), 250);
  // Read straight after the second frame with no save call: the end of the frame wrote it.
  EXPECT_THAT(readFile(file()), HasSubstr("\nCoins=250\n"));
  EXPECT_EQ(PrefStore(folder).getInt("Coins"), 250);
}

TEST_F(PrefsFrontTest, SpeaksForTheRunningEnginesStore) {
  {
    Engine engine(std::make_unique<FixedClock>());
    PrefStore& store = engine.addSystem<PrefStore>(folder);
    EXPECT_EQ(Prefs::store(), &store);
    EXPECT_EQ(Prefs::getInt("Unlocked", 3), 3);
    Prefs::setInt("Unlocked", 5);
    EXPECT_TRUE(Prefs::hasKey("Unlocked"));
    EXPECT_TRUE(Prefs::save());
    EXPECT_FALSE(store.dirty());
    Prefs::deleteKey("Unlocked");
    EXPECT_FALSE(Prefs::hasKey("Unlocked"));
    Prefs::setInt("Gun1", 1);
    Prefs::deleteAll();
    EXPECT_FALSE(Prefs::hasKey("Gun1"));
  }
  // The last save left Unlocked=5 on disk, so an empty store here means that the later deletions
  // were written by the time the engine was gone.
  EXPECT_EQ(PrefStore(folder).size(), 0u);
}

TEST_F(PrefsFrontTest, WithoutAStoreReadsGiveTheDefaultAndLostWritesAreLogged) {
  Engine engine(std::make_unique<FixedClock>());
  EXPECT_EQ(Prefs::store(), nullptr);
  EXPECT_EQ(Prefs::getInt("Coins", 9), 9);
  Prefs::setInt("Coins", 1);
  // Two lost writes give a single error, which names the key, so a game writing each frame would
  // not flood the log.
  Prefs::setInt("Coins", 2);
  EXPECT_FALSE(Prefs::save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("Coins"));
}

}  // namespace
}  // namespace engine::testing
