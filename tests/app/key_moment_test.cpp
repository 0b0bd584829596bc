/*
 * Tests how pictures of the game are numbered and timed, with a fake capture that records file
 * names instead of saving images. The first group drives a ScreenshotScheduler by hand: request()
 * queues a name and afterFrame() turns the queue into numbered files. The second runs a
 * KeyMomentWatcher as an engine system: it sets up a level's objects, runs an exact number of
 * frames and compares the names recorded so far. Game state such as the level index is static, so
 * the fixture resets it around a test. The tests share one scratch folder, where leftover pictures
 * would shift the numbers.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/key_moment_watcher.h"
#include "app/screenshot_scheduler.h"
#include "camera/InfraredHandler.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/statics.h"
#include "level/LevelsHandler.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "render/render_system.h"
#include "state/Global_Scripts.h"
#include "wildlife/DamageManager.h"

namespace app {
namespace {

// Records the paths it is asked to write; fails for paths containing "fail".
struct FakeCapture {
  std::vector<std::string> paths;
  // Runs before success or failure is decided, so failed captures call it too.
  std::function<void()> onCapture;
  // The callback returned keeps a pointer to this object, so the object must stay in place and
  // outlive the scheduler that holds the callback.
  ScreenshotScheduler::Capture function() {
    return [this](const std::string& path, std::string& error) {
      if (onCapture) onCapture();
      if (path.find("fail") != std::string::npos) {
        error = "disk full";
        return false;
      }
      paths.push_back(std::filesystem::path(path).filename().string());
      return true;
    };
  }
};

// The process id keeps test programs running side by side apart; within one process each call
// gives the same path.
std::filesystem::path scratchFolder() {
  return std::filesystem::temp_directory_path() /
         ("scopehunt-moments-" + std::to_string(::getpid()));
}

TEST(ScreenshotSchedulerTest, NumbersPicturesInOrderWithFileSafeNames) {
  FakeCapture capture;
  ScreenshotScheduler screenshots(scratchFolder(), capture.function());
  // The colon and the space after it become one dash each, hence the double dash in
  // "level-1--briefing"; the capital is lowered.
  screenshots.request("Level 1: briefing");
  screenshots.request("scope view");
  EXPECT_TRUE(capture.paths.empty());
  screenshots.afterFrame();
  screenshots.request("success");
  screenshots.afterFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-1--briefing.png",
                                                     "002-scope-view.png", "003-success.png"}));
  EXPECT_EQ(screenshots.written().size(), 3u);
  EXPECT_EQ(screenshots.written().front().parent_path(), scratchFolder());
  std::filesystem::remove_all(scratchFolder());
}

// A second run into a folder that holds pictures already numbers its own after the last of
// them, so the two runs' pictures never clash or interleave.
TEST(ScreenshotSchedulerTest, AUsedFolderIsNumberedOnAfterItsLastPicture) {
  std::filesystem::remove_all(scratchFolder());
  std::filesystem::create_directories(scratchFolder());
  // Only the first two names count: 12 is the highest, so the next picture is 013. The others lack
  // a leading number or the .png ending: 99 stands at the end of a name, 999 belongs to a .jpg,
  // and the last two start with a letter and a dash.
  for (const char* name : {"001-level-1-briefing.png", "012-level-3-scope-view.png", "notes-99.txt",
                           "999-old.jpg", "x7-odd.png", "-5-none.png"}) {
    std::ofstream(scratchFolder() / name) << "picture";
  }
  FakeCapture capture;
  ScreenshotScheduler screenshots(scratchFolder(), capture.function());
  screenshots.request("menu-splash");
  screenshots.afterFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"013-menu-splash.png"}));
  std::filesystem::remove_all(scratchFolder());
}

// Numbers are padded to three digits, so a run's files (a few hundred at most) sort by name in
// the order they were taken; past 999 the number simply grows a digit.
TEST(ScreenshotSchedulerTest, NumbersArePaddedToThreeDigits) {
  struct Case {
    int picture;
    std::string name;
  };
  const std::vector<Case> cases = {
      {1, "001-shot.png"},   {9, "009-shot.png"},   {10, "010-shot.png"},  {99, "099-shot.png"},
      {100, "100-shot.png"}, {610, "610-shot.png"}, {999, "999-shot.png"}, {1000, "1000-shot.png"}};
  FakeCapture capture;
  ScreenshotScheduler screenshots(scratchFolder(), capture.function());
  for (int i = 1; i <= 1000; ++i) {
    screenshots.request("shot");
    screenshots.afterFrame();
  }
  ASSERT_EQ(capture.paths.size(), 1000u);
  for (const Case& c : cases) {
    EXPECT_EQ(capture.paths[std::size_t(c.picture - 1)], c.name) << "picture " << c.picture;
  }
  // Picture 1000 is left out: as text, "1000-shot.png" sorts between "100-shot.png" and
  // "101-shot.png".
  std::vector<std::string> sorted(capture.paths.begin(), capture.paths.begin() + 999);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), capture.paths.begin()))
      << "the first 999 names sort in the order they were taken";
  std::filesystem::remove_all(scratchFolder());
}

// The menu eye and the level eye write into one folder: their pictures are numbered in one
// sequence, in the order they were taken.
TEST(ScreenshotSchedulerTest, SchedulersSharingNumbersCountOnFromEachOther) {
  FakeCapture capture;
  ScreenshotScheduler levels(scratchFolder(), capture.function());
  ScreenshotScheduler menus(scratchFolder(), capture.function());
  menus.shareNumbersWith(levels);
  menus.request("menu-splash");
  menus.afterFrame();
  levels.request("level-1-briefing");
  levels.afterFrame();
  menus.request("menu-shop");
  menus.afterFrame();
  EXPECT_EQ(capture.paths,
            (std::vector<std::string>{"001-menu-splash.png", "002-level-1-briefing.png",
                                      "003-menu-shop.png"}));
  EXPECT_EQ(menus.written().size(), 2u);
  EXPECT_EQ(levels.written().size(), 1u);
  std::filesystem::remove_all(scratchFolder());
}

TEST(ScreenshotSchedulerTest, FailedPictureKeepsItsNumberForTheNext) {
  // The log switch outlives this test's objects, so it has to be turned back on at the end.
  engine::Log::setStderr(false);
  FakeCapture capture;
  ScreenshotScheduler screenshots(scratchFolder(), capture.function());
  screenshots.request("fail");
  screenshots.afterFrame();
  screenshots.request("next");
  screenshots.afterFrame();
  // A number is used up only by a picture that succeeds: "fail" was due to be 001, so "next" takes
  // 001 and is the one entry in written().
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-next.png"}));
  EXPECT_EQ(screenshots.written().size(), 1u);
  engine::Log::setStderr(true);
  std::filesystem::remove_all(scratchFolder());
}

// An engine with the watcher and a fake capture; level 3 is being played.
class KeyMomentTest : public ::testing::Test {
 protected:
  KeyMomentTest() {
    engine::StaticReset::resetAll();
    // The index counts from zero, so 2 gives "level-3" in the file names. It is set after the
    // reset, not before.
    game::Global_Scripts::CurrLevelIndex = 2;
    watcher = &engine.addSystem<KeyMomentWatcher>(engine, capture.function(), scratchFolder());
  }
  ~KeyMomentTest() override {
    std::filesystem::remove_all(scratchFolder());
    engine::StaticReset::resetAll();
  }

  engine::Camera* mainCamera() {
    engine::GameObject* object = engine.createObject("MainCamera");
    object->setTag("MainCamera");
    return object->addComponent<engine::Camera>();
  }

  // Declared before the engine so that it is destroyed after it: the watcher inside the engine
  // holds a callback pointing here.
  FakeCapture capture;
  engine::Engine engine;
  KeyMomentWatcher* watcher = nullptr;
};

TEST_F(KeyMomentTest, BriefingIsSavedInTheSecondFrameItShows) {
  engine::GameObject* panel = engine.createObject("ObjectivePanel");
  engine.runFrame();
  EXPECT_TRUE(capture.paths.empty());
  engine.runFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-briefing.png"}));
  // Three frames are more than the two a briefing needs, so a count of still one shows that hiding
  // and showing the panel earns no second picture.
  panel->setActive(false);
  engine.runFrame();
  panel->setActive(true);
  engine.runFrames(3);
  EXPECT_EQ(capture.paths.size(), 1u);
}

TEST_F(KeyMomentTest, EachLevelGetsItsOwnPictures) {
  engine.createObject("ObjectivePanel");
  engine.runFrames(2);
  // No scene is loaded through the engine here, so the watcher is told by hand, while the index
  // still names the level that ends.
  watcher->sceneLoaded();
  game::Global_Scripts::CurrLevelIndex = 3;
  // The panel is still up. Of the frames after the change, the first is passed over, the second is
  // the first to count and the third brings the picture.
  engine.runFrames(2);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-briefing.png"}))
      << "the frame a scene is built in was drawn before it: it does not count";
  engine.runFrame();
  EXPECT_EQ(capture.paths,
            (std::vector<std::string>{"001-level-3-briefing.png", "002-level-4-briefing.png"}));
}

// A full-screen advertisement over a result panel is pictured as what it is; the panel's own
// picture waits until it is in sight again.
TEST_F(KeyMomentTest, AnAdvertisementOverAPanelIsNamedForWhatItShows) {
  engine.createObject("successPanel");
  engine::GameObject* advertisement = engine.createObject("AdFullScreen");
  // The panel alone is saved after 60 frames, so 120 would have been ample; the advertisement
  // holds it back.
  engine.runFrames(120);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-advertisement.png"}));
  advertisement->setActive(false);
  engine.runFrames(61);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-advertisement.png",
                                                     "002-level-3-success-panel.png"}));
}

// The run through the menus plays open levels again to buy the shop out: a level's pictures
// are taken the first time it is played, and a replay adds none.
TEST_F(KeyMomentTest, ALevelPlayedAgainAddsNoPictures) {
  // The Play scene's builder reads this by reference each time the scene is built, so changing it
  // affects later loads only.
  bool bitten = false;  // the first plays are not bitten, the replays are
  const int menu = engine.scenes().addScene("Menu", [](engine::Engine&) {});
  const int play = engine.scenes().addScene("Play", [&bitten](engine::Engine& built) {
    built.createObject("ObjectivePanel");
    built.createObject("successPanel");
    if (bitten) built.createObject("BloodImage");
  });
  // Eighty frames leave room for the briefing (2 frames), the bite (10) and the success panel
  // (60). The menu in between makes a replay a fresh scene.
  const auto playLevel = [&](int index) {
    game::Global_Scripts::CurrLevelIndex = index;
    engine.scenes().load(play);
    engine.runFrames(80);
    engine.scenes().load(menu);
    engine.runFrames(5);
  };
  playLevel(2);
  playLevel(3);
  bitten = true;
  playLevel(2);
  playLevel(3);
  ASSERT_EQ(capture.paths,
            (std::vector<std::string>{"001-level-3-briefing.png", "002-level-3-success-panel.png",
                                      "003-level-4-briefing.png", "004-level-4-success-panel.png"}))
      << "a replay adds no picture, not even of a moment the first play did not show";
  playLevel(4);
  EXPECT_EQ(std::vector<std::string>(capture.paths.begin() + 4, capture.paths.end()),
            (std::vector<std::string>{"005-level-5-briefing.png", "006-level-5-bitten.png",
                                      "007-level-5-success-panel.png"}))
      << "a level not played before is still pictured";
}

// The success panel's next button sets the next level before its scene is built: the level
// that was on screen is the one done, and the next still gets its pictures.
TEST_F(KeyMomentTest, TheNextLevelIsPicturedAfterItsIndexIsSetBeforeTheSceneChanges) {
  const int play = engine.scenes().addScene(
      "Play", [](engine::Engine& built) { built.createObject("ObjectivePanel"); });
  engine.scenes().load(play);
  engine.runFrames(5);
  // No frame runs between the new index and the load. If the index at the load decided which level
  // was done, level 4 would be marked and get no briefing.
  game::Global_Scripts::CurrLevelIndex = 3;
  engine.scenes().load(play);
  engine.runFrames(5);
  EXPECT_EQ(capture.paths,
            (std::vector<std::string>{"001-level-3-briefing.png", "002-level-4-briefing.png"}));
}

TEST_F(KeyMomentTest, ScopeViewWaitsForTheZoomToSettle) {
  engine::Camera* camera = mainCamera();
  camera->setFieldOfView(60.0f);
  engine.runFrame();
  camera->setFieldOfView(12.0f);
  engine.runFrames(19);
  EXPECT_TRUE(capture.paths.empty());
  engine.runFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-scope-view.png"}));
}

TEST_F(KeyMomentTest, SlightZoomIsNotTheScope) {
  engine::Camera* camera = mainCamera();
  camera->setFieldOfView(60.0f);
  engine.runFrame();
  // From 60 to 50 is a small narrowing, against 60 to 12 for the scope. Forty frames are twice the
  // scope's wait, so time is not what is missing.
  camera->setFieldOfView(50.0f);
  engine.runFrames(40);
  EXPECT_TRUE(capture.paths.empty());
}

// The picture needs four things at once: the tint on, an animal in front of the camera, its skin
// set to infrared and the animal camera on. While one is missing the test runs 30 frames, longer
// than the 20 that suffice at the end, so an empty list means an unmet condition and not too short
// a wait.
TEST_F(KeyMomentTest, ThermalVisionIsSavedWhileTheTintIsOnAndShowsAHotAnimal) {
  engine::Camera* camera = mainCamera();
  auto* tint = camera->gameObject()->addComponent<engine::ColorTintFilter>();
  tint->setEnabled(false);
  auto* heat = engine.createObject("AnimalCamera")->addComponent<engine::Camera>();
  engine::GameObject* animal = engine.createObject("Animal");
  animal->addComponent<game::DamageManager>();
  auto* skin = animal->addComponent<game::InfraredHandler>();
  animal->transform()->setPosition({0, 0, -30});  // behind the camera
  engine.runFrames(30);
  EXPECT_TRUE(capture.paths.empty());
  tint->setEnabled(true);
  engine.runFrames(30);
  EXPECT_TRUE(capture.paths.empty()) << "no animal in the picture yet";
  animal->transform()->setPosition({0, 0, 30});
  engine.runFrames(30);
  EXPECT_TRUE(capture.paths.empty()) << "the animal in view is not drawn by its heat";
  skin->isInfrared = true;
  heat->setEnabled(false);
  engine.runFrames(30);
  EXPECT_TRUE(capture.paths.empty()) << "the animal camera is off: the heat does not show";
  heat->setEnabled(true);
  engine.runFrames(20);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-thermal.png"}));
}

TEST_F(KeyMomentTest, AThermalUseThatShowsNoAnimalIsSavedNearItsEnd) {
  engine::Log::setStderr(false);  // the level controller finds no level tables here
  engine::Camera* camera = mainCamera();
  camera->gameObject()->addComponent<engine::ColorTintFilter>();
  engine.createObject("AnimalCamera")->addComponent<engine::Camera>();
  auto* levels = engine.createObject("LevelsHandler")->addComponent<game::LevelsHandler>();
  engine.runFrame();
  game::LevelsHandler::isInfrared = true;
  levels->infraTime = 3.0f;
  engine.runFrames(60);
  EXPECT_TRUE(capture.paths.empty()) << "the use may yet show an animal";
  // With 3.0 left, 60 frames pass waiting for an animal; with 0.9 left, the picture is taken
  // without one within 20.
  levels->infraTime = 0.9f;
  engine.runFrames(20);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-thermal.png"}));
  engine::Log::setStderr(true);
}

// Pictures are all a run with screenshots draws: every picture is of a frame drawn for it,
// and no other frame is drawn.
TEST_F(KeyMomentTest, OnlyTheFramesPicturesAreTakenOfAreDrawn) {
  auto& render = engine::RenderSystem::of(engine);
  std::vector<std::uint64_t> drawnAtCapture;
  // Runs at the moment of each capture: the frame on hand must be the current one, and the count
  // shows how many were drawn by then. It refers to locals of this test, so no frame may run after
  // the body ends.
  capture.onCapture = [&] {
    EXPECT_EQ(render.lastDrawnFrame(), engine.time().frame) << "the picture is of an old frame";
    drawnAtCapture.push_back(render.framesDrawn());
  };
  engine::Camera* camera = mainCamera();
  camera->setFieldOfView(60.0f);
  engine.runFrames(50);
  EXPECT_EQ(render.framesDrawn(), 0u);
  camera->setFieldOfView(12.0f);
  engine.runFrames(10);
  camera->setFieldOfView(60.0f);  // zoomed out before the zoom settled: no picture
  engine.runFrames(10);
  camera->setFieldOfView(12.0f);
  engine.runFrames(60);
  engine.createObject("successPanel");
  engine.runFrames(100);
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-scope-view.png",
                                                     "002-level-3-success-panel.png"}));
  // One frame was drawn by the first picture and two by the second, and the total is still two at
  // the end: of the 230 frames run, 228 were not drawn.
  EXPECT_EQ(drawnAtCapture, (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(render.framesDrawn(), 2u);
}

TEST_F(KeyMomentTest, TheFirstBiteOfALevelIsSavedWhileItsBloodShows) {
  engine::GameObject* blood = engine.createObject("BloodImage");
  blood->setActive(false);
  engine.runFrames(30);
  EXPECT_TRUE(capture.paths.empty());
  blood->setActive(true);
  engine.runFrames(9);
  EXPECT_TRUE(capture.paths.empty());
  engine.runFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-bitten.png"}));
  // The second showing lasts 30 frames, three times the wait, so it is the level's earlier picture
  // that rules out another.
  blood->setActive(false);
  engine.runFrames(30);
  blood->setActive(true);
  engine.runFrames(30);
  EXPECT_EQ(capture.paths.size(), 1u) << "one bite picture a level";
}

TEST_F(KeyMomentTest, ResultPanelsAreSavedOnceSlidIn) {
  engine.createObject("successPanel");
  engine.runFrames(59);
  EXPECT_TRUE(capture.paths.empty());
  engine.runFrame();
  EXPECT_EQ(capture.paths, (std::vector<std::string>{"001-level-3-success-panel.png"}));
}

}  // namespace
}  // namespace app
