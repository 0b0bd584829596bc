/*
 * Builds small scenes by hand and checks how the level controller turns a level index into a
 * layout, a target count, a start point and a set of spawned animals. buildScene fills in the
 * controller's fields inside one build scope, so the layout is already chosen when it returns,
 * while the player's placement is checked after a first frame. Spawn tests then collect the spawn
 * points, which frees them, before they ask for animals. Positions encode their index, so a test
 * can tell from where an object stands which point was used. Statics are reset between tests, and
 * between the cases of those that build several scenes.
 */
#include "level/LevelsHandler.h"

#include <cstdint>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/log.h"
#include "core/random.h"
#include "core/statics.h"
#include "render/camera.h"

namespace game {
namespace {

using engine::GameObject;
using engine::vec3;

// Collects the engine log lines of one test.
class LogLines {
 public:
  LogLines() {
    engine::Log::setStderr(false);
    // Each line is copied into a string because the view passed in need not outlive the call.
    id_ = engine::Log::addSink(
        [this](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  // The sink writes into this object's list, so it is removed before the list is destroyed.
  ~LogLines() {
    engine::Log::removeSink(id_);
    engine::Log::setStderr(true);
  }
  // The sink holds this object's address, so a copy would collect nothing and would remove the
  // same sink a second time.
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // Counts the lines that contain the text, not its occurrences: a line that holds it twice adds
  // one.
  int count(std::string_view text) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int id_ = 0;
};

// Hand-built on purpose: these tests give the level controller tables and scenes the game's
// builder never makes (rows missing, an index past the levels, no main camera, too few spawn
// points) to show how it copes; the level as PlayScene::build makes it is tested in
// scenes/play_scene_test.
//
// What a small play scene needs from the scene author: a main camera, 20 inactive
// layouts, a start point per level index, spawn points and animal templates.
struct SceneOptions {
  int level = 2;
  // Forty rows cover level indices 0 to 39, two rounds of the 20 layouts.
  std::size_t levelRows = 40;
  std::size_t spawnPoints = 10;
  std::size_t templates = 40;
  bool mainCamera = true;
  // Goes into the played level's row only; with a level at or past levelRows it is not used at
  // all.
  std::int32_t animals = 3;
};

// Handles to what buildScene made. The engine owns the objects, so these are valid only while that
// engine lives, and camera stays null when the options leave the main camera out.
struct PlayScene {
  LevelsHandler* levels = nullptr;
  engine::Camera* camera = nullptr;
  GameObject* layouts = nullptr;
  GameObject* starts = nullptr;
  GameObject* player = nullptr;
  GameObject* spawnRoot = nullptr;
  GameObject* templateRoot = nullptr;
};

// Start point i sits at (i, 0, 100) turned i degrees; spawn point i at (0, 0, 10 i).
vec3 startPosition(int i) {
  return {float(i), 0.0f, 100.0f};
}
vec3 spawnPosition(int i) {
  // Points lie 10 units apart, which lets spawnPointOf turn a position back into one index.
  return {0.0f, 0.0f, 10.0f * float(i)};
}

PlayScene buildScene(engine::Engine& engine, const SceneOptions& options) {
  PlayScene scene;
  // The scope closes as the function returns, and only then does the controller do its creation
  // work. That is why its fields can be filled in after addComponent further down; without the
  // scope it would start with empty tables.
  engine::Engine::BuildScope build(engine);
  if (options.mainCamera) {
    GameObject* view = engine.createObject("view");
    view->setTag("MainCamera");
    scene.camera = view->addComponent<engine::Camera>();
  }
  scene.layouts = engine.createObject("AllLevels");
  for (int i = 0; i < 20; ++i) {
    // Layouts start inactive, so one that is active later was switched on by the controller. Child
    // order is the layout number that activeLayouts reports.
    engine.createObject("layout" + std::to_string(i), scene.layouts->transform())->setActive(false);
  }
  scene.starts = engine.createObject("Player_Root");
  for (std::size_t i = 0; i < options.levelRows; ++i) {
    GameObject* start = engine.createObject("start" + std::to_string(i), scene.starts->transform());
    start->transform()->setPosition(startPosition(int(i)));
    // The yaw in degrees equals the row number, so position and rotation can each be checked
    // against the level index.
    start->transform()->setEulerAngles({0.0f, float(i), 0.0f});
  }
  scene.player = engine.createObject("player");
  scene.player->setTag("Player");
  scene.spawnRoot = engine.createObject("Targets_Root");
  for (std::size_t i = 0; i < options.spawnPoints; ++i) {
    GameObject* point =
        engine.createObject("spawn" + std::to_string(i), scene.spawnRoot->transform());
    point->transform()->setPosition(spawnPosition(int(i)));
  }
  scene.templateRoot = engine.createObject("TargetsObject");
  for (std::size_t i = 0; i < options.templates; ++i) {
    GameObject* animal =
        engine.createObject("animal" + std::to_string(i), scene.templateRoot->transform());
    animal->setTag("Enemy");
    engine.createObject("lungs", animal->transform())->setTag("Lungs");
    engine.createObject("brain", animal->transform())->setTag("Brain");
    engine.createObject("heart", animal->transform())->setTag("Heart");
    // Inactive templates are left out of tag searches, so searching for "Enemy" or for a zone tag
    // finds only spawned copies.
    animal->setActive(false);
  }

  GameObject* controller = engine.createObject("LevelsHandler");
  scene.levels = controller->addComponent<LevelsHandler>();
  LevelsHandler& levels = *scene.levels;
  levels.AllLevels = scene.layouts;
  levels.Player_Root = scene.starts;
  levels.player = scene.player;
  levels.Targets_Root = scene.spawnRoot;
  levels.TargetsObject = scene.templateRoot;
  levels.levelIndex = options.level;
  // Row i: i % 4 animals (the played level: the options' count).
  for (std::size_t i = 0; i < options.levelRows; ++i) {
    // The other rows hold 0 to 3, so a played count of 5 can't have been read from the wrong row.
    levels.TargetCount.push_back(i == std::size_t(options.level) ? options.animals
                                                                 : std::int32_t(i % 4));
  }
  return scene;
}

// The positions of the layouts that are active.
std::vector<int> activeLayouts(const PlayScene& scene) {
  std::vector<int> active;
  for (std::size_t i = 0; i < scene.layouts->transform()->childCount(); ++i) {
    if (scene.layouts->transform()->child(i)->gameObject()->activeSelf()) active.push_back(int(i));
  }
  return active;
}

// The spawn point an animal stands on, or -1.
int spawnPointOf(const GameObject& animal) {
  // One hundred indices are more than any scene here uses. With points 10 units apart and a
  // tolerance of 0.0001, at most one can match.
  for (int i = 0; i < 100; ++i) {
    if (glm::distance(animal.transform()->position(), spawnPosition(i)) < 1e-4f) return i;
  }
  return -1;
}

class LevelsHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::StaticReset::resetAll(); }
  void TearDown() override { engine::StaticReset::resetAll(); }
};

TEST_F(LevelsHandlerTest, LevelIndexPicksLayoutTableRowsAndStartPoint) {
  struct Case {
    int level;
    int layout;
  };
  // Layouts repeat every 20 levels while the target count and start point use the full index:
  // level 25 shows layout 5 but starts at point 25.
  for (const Case& c : {Case{0, 0}, Case{7, 7}, Case{19, 19}, Case{20, 0}, Case{25, 5}, Case{27, 7},
                        Case{39, 19}}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    SceneOptions options;
    options.level = c.level;
    options.animals = 5;
    PlayScene scene = buildScene(engine, options);

    // Checked before any frame has run, so the layout must have been chosen during creation.
    EXPECT_EQ(activeLayouts(scene), std::vector<int>{c.layout}) << c.level;
    EXPECT_EQ(scene.levels->Total_TargetCount, 5) << c.level;
    EXPECT_EQ(LevelsHandler::instance.get(), scene.levels);

    // The player reaches the start point before the controller's first frame.
    engine.runFrame();
    const engine::Transform* rig = scene.player->transform();
    EXPECT_LT(glm::distance(rig->position(), startPosition(c.level)), 1e-4f) << c.level;
    EXPECT_NEAR(rig->eulerAngles().y, float(c.level), 1e-3f) << c.level;
    EXPECT_EQ(scene.levels->PlayerPostions.size(), 40u);
  }
}

TEST_F(LevelsHandlerTest, MainCameraRendersDepthAndAMissingOneIsLogged) {
  {
    // Declared before the engine, so it hears the lines logged while the scene is built and is
    // still there when the engine is destroyed.
    LogLines log;
    engine::Engine engine;
    PlayScene scene = buildScene(engine, {});
    EXPECT_TRUE(engine::hasFlag(scene.camera->depthTextureMode(), engine::DepthTextureMode::Depth));
    EXPECT_EQ(log.count("no Camera Found"), 0);
  }
  {
    LogLines log;
    engine::Engine engine;
    SceneOptions options;
    options.mainCamera = false;
    PlayScene scene = buildScene(engine, options);
    EXPECT_EQ(log.count("no Camera Found"), 1);
    // The level goes on without it.
    EXPECT_EQ(activeLayouts(scene), std::vector<int>{2});
    engine.runFrame();
    EXPECT_LT(glm::distance(scene.player->transform()->position(), startPosition(2)), 1e-4f);
  }
}

TEST_F(LevelsHandlerTest, IndexBeyondTheLevelsReadsItsRowsButBuildsNoLayout) {
  engine::Engine engine;
  SceneOptions options;
  // The first index past the 40 levels, with a 41st row so that the table reads succeed. Wrapping
  // by 20 would give layout 0, but none may be switched on, and the camera's depth texture isn't
  // requested either.
  options.level = 40;
  options.levelRows = 41;
  options.animals = 2;
  PlayScene scene = buildScene(engine, options);
  EXPECT_TRUE(activeLayouts(scene).empty());
  EXPECT_EQ(scene.levels->Total_TargetCount, 2);
  EXPECT_EQ(scene.camera->depthTextureMode(), engine::DepthTextureMode::None);
}

TEST_F(LevelsHandlerTest, LevelWithoutTableRowsIsLoggedAndLeavesTheSceneAsBuilt) {
  LogLines log;
  engine::Engine engine;
  SceneOptions options;
  // Rows 0 to 9 exist, so index 12 has neither a target count nor a start point. The player
  // therefore stays at the origin, where it was created.
  options.level = 12;
  options.levelRows = 10;
  PlayScene scene = buildScene(engine, options);
  engine.runFrame();
  EXPECT_EQ(log.count("level index 12"), 2) << "one line for the tables, one for the start";
  EXPECT_TRUE(activeLayouts(scene).empty());
  EXPECT_EQ(scene.levels->Total_TargetCount, 0);
  EXPECT_EQ(scene.player->transform()->position(), vec3(0.0f));
}

TEST_F(LevelsHandlerTest, ThermalVisionIsOffBeforeTheFirstFrameAndItsDurationCopied) {
  engine::Engine engine;
  // Left on as if by an earlier scene: the flag is static, so a new controller finds it set and
  // has to clear it.
  LevelsHandler::isInfrared = true;
  PlayScene scene = buildScene(engine, {});
  EXPECT_FLOAT_EQ(scene.levels->infraTime, 5.0f);
  EXPECT_FLOAT_EQ(scene.levels->TempinfraTime, 5.0f);
  engine.runFrame();
  EXPECT_FALSE(LevelsHandler::isInfrared);
}

TEST_F(LevelsHandlerTest, ControllerReadsEmptyOnceTheSceneIsGone) {
  engine::Engine engine;
  PlayScene scene = buildScene(engine, {});
  engine.destroy(scene.levels->gameObject());
  // The destroy has taken effect by the end of this frame, after which the static handle must read
  // empty rather than point at a dead controller.
  engine.runFrame();
  EXPECT_FALSE(LevelsHandler::instance);
}

// Adds a scripted source of draws, so a test can decide which spawn points the controller tries
// and in what order.
class SpawnTest : public LevelsHandlerTest {
 protected:
  // Hands the controller these draws, in order, and records how many it used.
  void scriptDraws(LevelsHandler& levels, std::vector<std::int32_t> draws) {
    // Replaces whatever an earlier case left over, so the count of used draws belongs to this case
    // alone.
    draws_.assign(draws.begin(), draws.end());
    drawsUsed_ = 0;
    // The callback uses the fixture's queue through this, which holds because the fixture outlives
    // the engine and controller local to each test.
    levels.spawnPointDraw = [this](std::int32_t count) {
      // Running out means the rule drew more often than it should; stop the search.
      if (draws_.empty()) throw std::runtime_error("more draws than scripted");
      const std::int32_t r = draws_.front();
      draws_.pop_front();
      ++drawsUsed_;
      // A scripted draw has to be one the controller could really get, below the number of points
      // it asks for.
      EXPECT_LT(r, count);
      return r;
    };
  }
  std::deque<std::int32_t> draws_;
  int drawsUsed_ = 0;
};

TEST_F(SpawnTest, TakenDrawScansUpwardAndDrawsAgainWhenNothingAboveIsFree) {
  struct Case {
    std::vector<std::int32_t> allocated;
    std::vector<std::int32_t> draws;
    int point;
  };
  // Each row: which points are taken (1), the draws handed in, and the point taken.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {1}, 1},        // a free draw is taken
      {{0, 1, 1}, {1, 0}, 0},     // 2 is taken too: a new draw, which finds 0
      {{0, 1, 1}, {2, 2, 0}, 0},  // a free point below the draw is found only by a draw
      {{1, 0, 0}, {0}, 1},        // the scan takes the next free point up
      {{1, 1, 0}, {0}, 2},        // and skips every taken one on the way
      {{0, 1, 0}, {1}, 2},        // free 0 below is passed over for free 2 above
      {{0, 0, 1}, {2, 1}, 1},     // the last point taken: draw again
  };
  for (const Case& c : cases) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    SceneOptions options;
    options.spawnPoints = c.allocated.size();
    PlayScene scene = buildScene(engine, options);
    LevelsHandler& levels = *scene.levels;
    levels.AssignedTarget_RandomPostion(0);
    // Written after the points are collected, because collecting sets every entry back to 0. From
    // {0, 1, 1} with draws 2, 2, 0, point 2 is taken with nothing above it, twice, and then 0 is
    // free.
    levels.isallocated = c.allocated;
    scriptDraws(levels, c.draws);

    levels.EnemyGenerator(0);
    // The list was empty before the direct call, so the generator must grow it to hold entry 0.
    ASSERT_EQ(levels.Animals.size(), 1u);
    ASSERT_TRUE(levels.Animals[0]);
    EXPECT_EQ(spawnPointOf(*levels.Animals[0]), c.point);
    EXPECT_EQ(levels.isallocated[std::size_t(c.point)], 1);
    // Too many draws end in the exception above; this catches too few.
    EXPECT_EQ(drawsUsed_, int(c.draws.size())) << "every scripted draw used, no more";
  }
}

TEST_F(SpawnTest, CollectingSpawnPointsFreesThemAll) {
  engine::Engine engine;
  PlayScene scene = buildScene(engine, {});
  LevelsHandler& levels = *scene.levels;
  levels.AssignedTarget_RandomPostion(0);
  levels.Target_Instantiater();
  // By now three animals hold points. Collecting again must replace the lists, giving 10 entries
  // and not 20, and clear the taken marks; the different argument makes no difference to that.
  levels.AssignedTarget_RandomPostion(7);
  EXPECT_EQ(levels.RandomPostions.size(), 10u);
  EXPECT_EQ(levels.isallocated, std::vector<std::int32_t>(10, 0));
  EXPECT_EQ(levels.RandomPostions[4].get(), scene.spawnRoot->transform()->child(4)->gameObject());
}

TEST_F(SpawnTest, LevelsSixAndSevenSwapTemplatesAndThreeAndFourUseTheFirstTwo) {
  struct Case {
    int level;
    int templ;
  };
  // Levels 3 and 4 use templates 0 and 1, 6 and 7 use each other's, and the remaining cases use
  // the template with their own index.
  for (const Case& c : {Case{3, 0}, Case{4, 1}, Case{6, 7}, Case{7, 6}, Case{2, 2}, Case{5, 5},
                        Case{8, 8}, Case{23, 23}}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    SceneOptions options;
    options.level = c.level;
    options.animals = 2;
    PlayScene scene = buildScene(engine, options);
    scene.levels->AssignedTarget_RandomPostion(0);
    scene.levels->Target_Instantiater();
    ASSERT_EQ(scene.levels->Animals.size(), 2u);
    for (const auto& animal : scene.levels->Animals) {
      ASSERT_TRUE(animal) << c.level;
      EXPECT_EQ(animal->name(), "animal" + std::to_string(c.templ) + "(Clone)") << c.level;
      // The template is inactive, so the copy must have been switched on after it was made.
      EXPECT_TRUE(animal->activeInHierarchy());
    }
  }
}

TEST_F(SpawnTest, SpawnsNeverShareAPointAndTheSeedRepeatsThem) {
  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    std::vector<int> first;
    for (int run = 0; run < 2; ++run) {
      engine::StaticReset::resetAll();
      engine::Engine engine;
      engine::Random::seed(seed);
      SceneOptions options;
      // As many animals as spawn points, so every point gets used and later draws are bound to run
      // into taken ones.
      options.animals = 10;
      PlayScene scene = buildScene(engine, options);
      scene.levels->AssignedTarget_RandomPostion(0);
      scene.levels->Target_Instantiater();

      std::vector<int> points;
      for (const auto& animal : scene.levels->Animals) {
        ASSERT_TRUE(animal);
        points.push_back(spawnPointOf(*animal));
      }
      EXPECT_EQ(std::set<int>(points.begin(), points.end()).size(), 10u) << seed;
      EXPECT_EQ(scene.levels->isallocated, std::vector<std::int32_t>(10, 1));
      // The second run is compared entry by entry, so the same seed has to repeat the order of the
      // points as well as the set.
      if (run == 0)
        first = points;
      else
        EXPECT_EQ(points, first) << "the same seed spawns the same way";
    }
  }
}

TEST_F(SpawnTest, NoAnimalsForTheLevelSpawnsNothingAndKeepsTheList) {
  for (std::int32_t count : {0, -1}) {
    engine::StaticReset::resetAll();
    engine::Engine engine;
    SceneOptions options;
    options.animals = count;
    PlayScene scene = buildScene(engine, options);
    GameObject* earlier = engine.createObject("earlier");
    // A list from before the call shows that a count of 0 or -1 returns without clearing or
    // resizing it.
    scene.levels->Animals = {earlier};
    scene.levels->AssignedTarget_RandomPostion(0);
    scene.levels->Target_Instantiater();
    ASSERT_EQ(scene.levels->Animals.size(), 1u);
    EXPECT_EQ(scene.levels->Animals[0].get(), earlier);
    EXPECT_EQ(scene.levels->isallocated, std::vector<std::int32_t>(10, 0));
    EXPECT_TRUE(engine.findAllWithTag("Enemy").empty());
  }
}

TEST_F(SpawnTest, SpawningStopsWithOneLineWhenFreePointsRunOut) {
  struct Case {
    std::size_t points;
    std::int32_t animals;
    int spawned;
  };
  // With 3 points for 5 animals, three spawn, entries 3 and 4 stay empty and one line is logged,
  // not two. With 4 for 4 the points just suffice and nothing is logged.
  for (const Case& c : {Case{3, 5, 3}, Case{0, 2, 0}, Case{4, 4, 4}}) {
    engine::StaticReset::resetAll();
    LogLines log;
    engine::Engine engine;
    SceneOptions options;
    options.spawnPoints = c.points;
    options.animals = c.animals;
    PlayScene scene = buildScene(engine, options);
    scene.levels->AssignedTarget_RandomPostion(0);
    scene.levels->Target_Instantiater();

    EXPECT_EQ(int(engine.findAllWithTag("Enemy").size()), c.spawned) << c.points;
    // The list has the size the level asks for even when fewer animals could be placed, so code
    // that walks it must expect empty entries.
    ASSERT_EQ(scene.levels->Animals.size(), std::size_t(c.animals));
    for (int i = 0; i < c.animals; ++i) {
      EXPECT_EQ(bool(scene.levels->Animals[std::size_t(i)]), i < c.spawned) << i;
    }
    EXPECT_EQ(log.count("no free spawn point"), c.spawned < c.animals ? 1 : 0) << c.points;
  }
}

TEST_F(SpawnTest, OneMoreSpawnWithEveryPointTakenIsLoggedAndSpawnsNothing) {
  LogLines log;
  engine::Engine engine;
  SceneOptions options;
  options.spawnPoints = 2;
  options.animals = 2;
  PlayScene scene = buildScene(engine, options);
  scene.levels->AssignedTarget_RandomPostion(0);
  scene.levels->Target_Instantiater();
  // Both points went to the level's own two animals without a log line, so the single line counted
  // below comes from this extra call.
  scene.levels->EnemyGenerator(2);
  EXPECT_EQ(engine.findAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(log.count("no free spawn point"), 1);
}

TEST_F(SpawnTest, ZoneListsHoldEveryTaggedZoneAfterEachSpawn) {
  engine::Engine engine;
  SceneOptions options;
  options.animals = 3;
  PlayScene scene = buildScene(engine, options);
  LevelsHandler& levels = *scene.levels;
  levels.AssignedTarget_RandomPostion(0);
  // Three empty entries, so that each direct call fills the one at its own index.
  levels.Animals.assign(3, nullptr);
  for (std::int32_t i = 0; i < 3; ++i) {
    levels.EnemyGenerator(i);
    // Each animal carries one zone of each kind. The lists are rebuilt at every spawn and go 1, 2,
    // 3; adding all zones found to the old list would give 1, 3, 6.
    EXPECT_EQ(levels.AnimalLungs.size(), std::size_t(i + 1));
    EXPECT_EQ(levels.AnimalBrain.size(), std::size_t(i + 1));
    EXPECT_EQ(levels.AnimalHeart.size(), std::size_t(i + 1));
  }
  for (const auto& lungs : levels.AnimalLungs) EXPECT_EQ(lungs->tag(), "Lungs");
  // Entry i is the i-th spawn, standing on the spawn point it took.
  for (std::size_t i = 0; i < 3; ++i) {
    const int point = spawnPointOf(*levels.Animals[i]);
    ASSERT_GE(point, 0);
    EXPECT_EQ(levels.isallocated[std::size_t(point)], 1);
  }
}

TEST_F(LevelsHandlerTest, AnotherRigGoesToItsStartPointAndWakesUp) {
  engine::Engine engine;
  PlayScene scene = buildScene(engine, {});
  // The start points are looked up from what the controller has gathered by its first frame, so
  // this runs before another rig is placed.
  engine.runFrame();
  GameObject* rig = engine.createObject("second rig");
  rig->setActive(false);
  // This number picks the start point for the rig: 9 means position (9, 0, 100) and a yaw of 9
  // degrees, although the level index is still 2.
  scene.levels->PlayerPosNo = 9;
  scene.levels->ActiveMainPlayer(rig);
  EXPECT_EQ(scene.levels->MainPlayer.get(), rig);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_LT(glm::distance(rig->transform()->position(), startPosition(9)), 1e-4f);
  EXPECT_NEAR(rig->transform()->eulerAngles().y, 9.0f, 1e-3f);
}

}  // namespace
}  // namespace game
