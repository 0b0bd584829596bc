/*
 * Holds the rifle, bullet and level data to the balance the game relies on, then checks how a bad
 * rifle file is refused and that the rifle model fits its clips. The balance tests only read the
 * shared tables behind RifleData::get and GameData::get, and turn damage and hit points into whole
 * numbers of vital hits to compare what a player would feel. The refusal tests write their own
 * temporary folders, and the model test builds an engine of its own with process state reset
 * around it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "content/GameData.h"
#include "content/RifleBuilder.h"
#include "core/engine.h"
#include "core/statics.h"
#include "rifle/Hit_Heart.h"
#include "rifle/RifleData.h"
#include "state/LevelIndex.h"

namespace game::testing {
namespace {

TEST(RifleData, TenRiflesAndEightBulletsLoadFromTheGameData) {
  const RifleData& data = RifleData::get();
  // The sizes are asserted, not just expected, because the lines below index the list.
  ASSERT_EQ(data.rifles.size(), 10u);
  ASSERT_EQ(data.bullets.size(), 8u);
  EXPECT_EQ(data.rifles[0].price, 0) << "the starting rifle is free";
  for (const BulletSpec& bullet : data.bullets) {
    EXPECT_GE(bullet.muzzleVelocity, 250.0f);
    EXPECT_LE(bullet.muzzleVelocity, 350.0f);
    EXPECT_GT(bullet.damage, 0);
  }
}

// Each of rifles 1 to 5 is compared with the one just before it, so the order holds along the
// whole chain. The cooldown may stay equal; everything else must change strictly. Rifles from 6 on
// are not compared.
TEST(RifleData, DearerRiflesOfTheShopAreClearlyBetter) {
  const RifleData& data = RifleData::get();
  for (int i = 1; i <= 5; ++i) {
    const RifleSpec& cheaper = data.rifle(i - 1);
    const RifleSpec& dearer = data.rifle(i);
    SCOPED_TRACE(dearer.name);
    EXPECT_GT(dearer.price, cheaper.price);
    EXPECT_GT(dearer.zoomFov.size(), cheaper.zoomFov.size()) << "more zoom steps";
    EXPECT_GT(dearer.damageScale, cheaper.damageScale) << "more damage";
    EXPECT_LT(dearer.boltSeconds, cheaper.boltSeconds) << "a faster bolt";
    EXPECT_LE(dearer.cooldown, cheaper.cooldown);
    for (int bullet = 0; bullet < RifleData::kBulletCount; ++bullet) {
      // A larger scale is not enough by itself: the damage that comes out must be higher for every
      // bullet.
      EXPECT_GT(data.damage(i, bullet), data.damage(i - 1, bullet));
    }
  }
}

// Vital hits of the weakest round that bring down an animal of `kind` on `level`.
int vitalHitsNeeded(const LevelEntry& level, const AnimalKind& kind, int rifle) {
  // The product is cut to a whole number, so a multiplier of 1.5 on 25 damage would count as 37.
  const int vital = int(Hit_Heart().DamageMult * float(RifleData::get().damage(rifle, 0)));
  // Whole-number division rounded up, since a partly used hit is still a hit: 100 hit points at 40
  // a hit give (100 + 39) / 40 = 3, and 80 give 119 / 40 = 2. vital must be above zero.
  return (level.hitPoints(kind) + vital - 1) / vital;
}

// Every kind a level spawns, its own animal and its herd.
std::vector<const AnimalKind*> kindsOf(const GameData& data, const LevelEntry& level) {
  // The pointers refer into data, which must outlive the list. A kind that is both the level's
  // animal and in its herd appears twice.
  std::vector<const AnimalKind*> kinds{&data.animal(level.animal)};
  for (const HerdMember& member : level.herd) kinds.push_back(&data.animal(member.animal));
  return kinds;
}

// Rounding up can hide a damage gain: for 100 hit points, 40 and 45 a hit both need 3 hits, and
// only 50 brings it to 2. So a dearer rifle may tie on a level but never need more, and must win
// at least once.
TEST(RifleData, EachDearerRifleOfTheShopTakesFewerVitalHitsSomewhere) {
  const GameData& data = GameData::get();
  for (int rifle = 1; rifle <= 5; ++rifle) {
    SCOPED_TRACE(RifleData::get().rifle(rifle).name);
    int fewer = 0;
    for (const LevelEntry& level : data.levels) {
      for (const AnimalKind* kind : kindsOf(data, level)) {
        const int cheaper = vitalHitsNeeded(level, *kind, rifle - 1);
        const int dearer = vitalHitsNeeded(level, *kind, rifle);
        EXPECT_LE(dearer, cheaper) << "level " << level.index << " " << kind->id;
        if (dearer < cheaper) ++fewer;
      }
    }
    EXPECT_GT(fewer, 0) << "the better rifle is felt";
  }
}

TEST(RifleData, AnimalsGrowTougherThroughTheLevelsAndInTheSecondMode) {
  const GameData& data = GameData::get();
  constexpr int kModeLength = LevelIndex::kLevelCount / 2;
  for (int index = 1; index < LevelIndex::kLevelCount; ++index) {
    // The second mode starts its own climb, so its first level is not compared with the last of
    // the first mode. The loop below compares it with the level at the same place in the first
    // mode.
    if (index == kModeLength) continue;
    EXPECT_GE(data.level(index).toughness, data.level(index - 1).toughness) << index;
  }
  for (int index = 0; index < kModeLength; ++index) {
    EXPECT_GT(data.level(index + kModeLength).toughness, data.level(index).toughness) << index;
  }
  // The last level asks more of the starter rifle than the first.
  EXPECT_GT(vitalHitsNeeded(data.level(39), data.animal("zebra"), 0),
            vitalHitsNeeded(data.level(0), data.animal("zebra"), 0));
}

// Starts from the second step, so a rifle with one step or none passes. An equal neighbour fails,
// because that step would not change the view.
TEST(RifleData, ZoomStepsNarrowTheViewStepByStep) {
  for (const RifleSpec& rifle : RifleData::get().rifles) {
    for (std::size_t step = 1; step < rifle.zoomFov.size(); ++step) {
      EXPECT_LT(rifle.zoomFov[step], rifle.zoomFov[step - 1]) << rifle.name << " step " << step;
    }
  }
}

TEST(RifleData, RifleOutsideTheListReadsAsTheStartingRifle) {
  const RifleData& data = RifleData::get();
  // Addresses are compared, so the fallback must be the very entry in the list. The indexes -1 and
  // 10 lie just outside it on either side.
  EXPECT_EQ(&data.rifle(-1), &data.rifles[0]);
  EXPECT_EQ(&data.rifle(10), &data.rifles[0]);
  EXPECT_EQ(data.damage(0, 8), 0) << "no such bullet";
}

// A data folder holding one rifles.json with the given text.
struct DataFolder {
  // The name joins the process id and the running test's name. Rows of one test share the same
  // path, so each folder must be gone before the next is made.
  explicit DataFolder(const std::string& text) {
    path = std::filesystem::temp_directory_path() /
           ("scopehunt_rifles_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before anything loads it.
    std::ofstream(path / "rifles.json") << text;
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// The second row has both lists empty, yet the complaint is about rifles, so that list is checked
// before the bullets.
TEST(RifleData, UnusableFilesAreRefusedWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"{ \"rifles\": [", "rifles.json: not valid JSON"},
      {"{ \"rifles\": [], \"bullets\": [] }", "rifles.json: rifles must hold 10 entries, got 0"},
      {"{ \"bullets\": [] }", "rifles.json: rifles is missing"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    DataFolder folder(text);
    try {
      RifleData::load(folder.path.string());
      // Reached only when load returns normally, which is a failure for each of these texts.
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      // The reason only has to appear somewhere in the message, so load may put other text around
      // it.
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(RifleData::load("/nonexistent/scopehunt"), std::runtime_error);
}

TEST(RifleModel, ViewModelHasTheNamedPartsItsClipsMove) {
  engine::StaticReset::resetAll();
  engine::Engine engine;
  const RifleSpec& spec = RifleData::get().rifle(3);
  engine::GameObject* holder = engine.createObject("Rifle");
  engine::GameObject* model = RifleBuilder::buildViewModel(engine, spec, holder->transform(), 27);
  EXPECT_EQ(model->name(), RifleBuilder::kModel);
  // Clips reach the parts by name, so a renamed part would no longer be moved. Each part must also
  // carry the layer given to the builder, 27 here.
  for (const char* part : {RifleBuilder::kBolt, RifleBuilder::kMagazine, RifleBuilder::kMuzzle,
                           RifleBuilder::kEjectionPort, "Stock", "Barrel", "Scope"}) {
    engine::Transform* found = holder->transform()->find(part);
    ASSERT_NE(found, nullptr) << part;
    EXPECT_EQ(found->gameObject()->layer(), 27) << part;
  }
  const RifleClips clips = RifleBuilder::clips(spec);
  EXPECT_EQ(clips.idle->name(), "Idle");
  EXPECT_EQ(clips.shoot->name(), "Shoot");
  EXPECT_EQ(clips.bolt->name(), "Bolt");
  EXPECT_EQ(clips.reload->name(), "Reload");
  // The clip lasts as long as the rifle's bolt time, so data and animation end together.
  EXPECT_FLOAT_EQ(clips.bolt->length(), spec.boltSeconds);
  // Bolt and reload hold their end, so the rifle always sees them finish.
  EXPECT_EQ(clips.bolt->wrapMode(), engine::WrapMode::ClampForever);
  EXPECT_EQ(clips.reload->wrapMode(), engine::WrapMode::ClampForever);
  // Model and clips are built separately and only the part names join them; each curve must
  // therefore find its part from the holder.
  for (const auto& clip : {clips.idle, clips.shoot, clips.bolt, clips.reload}) {
    for (const engine::PartCurve& curve : clip->curves()) {
      EXPECT_NE(holder->transform()->find(curve.part), nullptr)
          << clip->name() << " " << curve.part;
    }
  }
  engine::StaticReset::resetAll();
}

}  // namespace
}  // namespace game::testing
