/*
 * Fires the rifle of a small hand-built rig and follows bullet time from the aim mark's colour to
 * the return of the scope view. A shot's path runs through camRAy, which colours the mark, then
 * Gun::Shoot, which hands over to the follow camera or leaves the scope on, and then the frames in
 * which the bullet flies and the cameras change back. Much of that state is static
 * (follow::followChk, camRAy::distance, Gun::camDetachChk), so each test and each table row makes
 * a new RifleRig, which resets process state first. Levels, animals and preferences are set up
 * before the first frames, and the shot comes after them.
 */
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level/AttemptRecord.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "render/render_system.h"
#include "rifle_fixture.h"
#include "state/PrefKeys.h"

namespace game::testing {
namespace {

// Every slow-motion request seen at the end of a frame, as (scale, ramp length).
using Requests = std::set<std::pair<float, float>>;

// Samples the clock once after each frame, so a request replaced within the same frame is not
// recorded. The values are stored as exact floats; lookups in the result must use the same
// literals as the request.
Requests runRecording(RifleRig& rig, double realSeconds) {
  Requests seen;
  for (int i = 0; i < int(realSeconds / RifleRig::kStep); ++i) {
    rig.engine.runFrame();
    seen.insert({rig.clock->slowDownFactor, rig.clock->slowDownLength});
  }
  return seen;
}

// One row of the follow decision: killed out of animals are already down when the shot is fired.
// In the table, followed is true only for a green mark with animals - killed equal to 1, as with 2
// of 3 killed; 1 of 3 leaves two and stays in the scope.
struct Decision {
  const char* name;
  bool green;
  int killed;
  int animals;
  bool followed;
};

TEST(BulletTimeFollow, OnlyAGreenMarkWithTheLastKillOutstandingRidesTheBullet) {
  const std::vector<Decision> cases = {
      {"green mark, last kill outstanding", true, 0, 1, true},
      {"green mark, last of three outstanding", true, 2, 3, true},
      {"green mark, two kills outstanding", true, 1, 3, false},
      {"red mark, last kill outstanding", false, 0, 1, false},
  };
  for (const Decision& row : cases) {
    SCOPED_TRACE(row.name);
    RifleRig rig;
    rig.levelWithAnimals(row.animals);
    // Set after the rig is made, because its constructor puts process state back to the start.
    DamageManager::KilledAnimal = row.killed;
    rig.engine.runFrames(2);
    // The colour is forced after the frames, since camRAy sets it while frames run. fire() runs no
    // frame itself, so the shot sees exactly this colour.
    rig.aim->color = row.green ? camRAy::kOnAnimal : camRAy::kOffAnimal;
    ASSERT_TRUE(rig.fire());
    EXPECT_EQ(follow::followChk, row.followed);
    EXPECT_EQ(rig.view->enabled(), !row.followed) << "the scope gives way to the follow camera";
    EXPECT_EQ(rig.followCam->enabled(), row.followed);
    // No frame has run since the shot, so 0.004 is the scale that Shoot itself has put in place.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.followed ? 0.004f : 1.0f);
  }
}

// The rig makes no LevelsHandler unless levelWithAnimals is called, so here nothing says how many
// animals remain. A green mark alone must then leave the scope view on.
TEST(BulletTimeFollow, NoLevelControllerNoBulletTime) {
  RifleRig rig;
  rig.engine.runFrames(2);
  rig.aim->color = camRAy::kOnAnimal;
  ASSERT_TRUE(rig.fire());
  EXPECT_FALSE(follow::followChk);
  EXPECT_TRUE(rig.view->enabled());
}

TEST(BulletTimeAim, MarkTurnsGreenOverAnAnimalAndRedOverAnythingElse) {
  const std::vector<std::pair<const char*, const char*>> zones = {{"Head", "HEAD"},
                                                                  {"Brain", "BRAIN"},
                                                                  {"Heart", "HEART"},
                                                                  {"Lungs", "LUNGS"},
                                                                  {"Body", "BODY"}};
  for (const auto& [tag, label] : zones) {
    SCOPED_TRACE(tag);
    RifleRig rig;
    engine::GameObject* animal = rig.animalAhead(30.0f, 100, tag);
    rig.engine.runFrames(2);
    EXPECT_EQ(rig.aim->color, camRAy::kOnAnimal);
    // The zone's box is 2 wide and centred at z = 30, with its near face at 29. The expected 30 is
    // therefore the distance to the zone's position and not to the surface the ray meets.
    EXPECT_FLOAT_EQ(camRAy::distance, 30.0f);
    EXPECT_TRUE(rig.distanceLabel->enabled());
    EXPECT_EQ(rig.distanceLabel->text(), "30M");
    EXPECT_TRUE(rig.zoneLabel->enabled());
    EXPECT_EQ(rig.zoneLabel->text(), label);

    // The animal goes before the rock comes, so the change to red and the hidden labels come from
    // what is now ahead.
    engine::destroy(animal);
    rig.rockAhead(12.0f);
    rig.engine.runFrames(2);
    EXPECT_EQ(rig.aim->color, camRAy::kOffAnimal);
    EXPECT_FALSE(rig.distanceLabel->enabled());
    EXPECT_FALSE(rig.zoneLabel->enabled());
  }
}

TEST(BulletTimeAim, DrawingOnDemandTheMarkFollowsEveryFrameAndTheLabelsTheDrawnOnes) {
  RifleRig rig;
  engine::RenderSystem& render = engine::RenderSystem::of(rig.engine);
  render.setDrawOnDemand(true);
  rig.animalAhead(30.0f, 100, "Heart");
  // No picture has been asked for, so these three frames run the game logic without being drawn.
  rig.engine.runFrames(3);
  // The rifle and the bullet time read these whether or not the frame is drawn.
  EXPECT_EQ(rig.aim->color, camRAy::kOnAnimal);
  EXPECT_FLOAT_EQ(camRAy::distance, 30.0f);
  EXPECT_EQ(rig.zoneLabel->text(), "") << "no frame drawn, no label written";
  EXPECT_EQ(rig.distanceLabel->text(), "");
  // Asks for a single drawn frame, which is enough for both labels to be written.
  render.drawNextFrame();
  rig.engine.runFrame();
  EXPECT_TRUE(rig.zoneLabel->enabled());
  EXPECT_EQ(rig.zoneLabel->text(), "HEART");
  EXPECT_TRUE(rig.distanceLabel->enabled());
  EXPECT_EQ(rig.distanceLabel->text(), "30M");
}

// Both shots pass through the same camera switch request; the one at 40 units must also ask for
// 0.15 over 100, and the one at 20 must not. The exact distance where this changes is not pinned
// here, only that it lies between the two.
TEST(BulletTimeShot, LongShotAsksForAQuickerSlowMotionAndAShortOneDoesNot) {
  for (const auto& [distance, quicker] : {std::pair{40.0f, true}, std::pair{20.0f, false}}) {
    SCOPED_TRACE(distance);
    RifleRig rig;
    rig.levelWithAnimals(1);
    rig.animalAhead(distance, 1000);
    rig.engine.runFrames(2);
    ASSERT_EQ(rig.aim->color, camRAy::kOnAnimal);
    ASSERT_TRUE(rig.fire());
    // Records the whole run instead of the final state, since a later request overwrites an
    // earlier one on the clock.
    const Requests seen = runRecording(rig, 8.0);
    EXPECT_TRUE(seen.count({0.004f, 300.0f})) << "the camera switch";
    EXPECT_EQ(seen.count({0.15f, 100.0f}) == 1, quicker);
    EXPECT_EQ(rig.gun->test1, !quicker) << "the chase stops for the long shot only";
  }
}

TEST(BulletTimeShot, SequenceLetsTheBulletFlyWithItsEffectsBehindTheFollowCamera) {
  RifleRig rig;
  rig.levelWithAnimals(1);
  rig.animalAhead(60.0f, 1000);
  GamePlay_GUI_Handler& gui = rig.addInterface();
  engine::GameObject* arrows = rig.engine.createObject("ArrowsPanel");
  gui.ArrowsPanel = arrows;
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  engine::GameObject* bullet = rig.gun->bullet.get();
  auto* flight = bullet->getComponent<engine::ActionBullet>();
  EXPECT_FALSE(flight->enabled()) << "the sequence lets it fly";
  // Half a second of real time is 25 frames of 0.02 s, whatever the time scale is.
  rig.runReal(0.5);
  EXPECT_FALSE(arrows->activeSelf());
  rig.runReal(5.0);
  // bullet and flight are plain pointers taken before the frames ran, so the rifle's own reference
  // has to confirm that the bullet still exists before they are read.
  ASSERT_TRUE(rig.gun->bullet);
  EXPECT_TRUE(flight->launched());
  EXPECT_TRUE(bullet->getComponent<engine::TrailRenderer>()->enabled());
  // Children 0 and 1 are the template's Flash and Smoke, found by the order in which they were
  // created.
  EXPECT_FALSE(bullet->transform()->child(0)->gameObject()->activeSelf());
  EXPECT_FALSE(bullet->transform()->child(1)->gameObject()->activeSelf());
  EXPECT_TRUE(rig.followCam->getComponent<engine::RadialBlurFilter>()->enabled());
  EXPECT_TRUE(rig.followCam->enabled());
  EXPECT_FALSE(rig.view->enabled());
  // The follow camera keeps up with the bullet.
  EXPECT_LT(glm::distance(rig.followCam->transform()->position(), bullet->transform()->position()),
            5.0f);
}

TEST(BulletTimeShot, FollowCameraOutlivesTheBulletAndReturnsToTheScope) {
  RifleRig rig;
  rig.levelWithAnimals(1);
  rig.animalAhead(30.0f, 1000);
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  // The limit of 3000 frames, 60 s of real time, makes a bullet that never ends fail the next
  // assertion instead of hanging the test.
  for (int i = 0; i < 3000 && rig.gun->bullet; ++i) rig.engine.runFrame();
  ASSERT_FALSE(rig.gun->bullet) << "the bullet ends";
  rig.engine.runFrame();
  // The reference turns false if its object is destroyed, so this shows that the camera did not go
  // down with the bullet.
  ASSERT_TRUE(rig.followCam);
  EXPECT_FALSE(rig.followCam->enabled());
  EXPECT_TRUE(rig.view->enabled());
  EXPECT_TRUE(rig.gunCam->enabled());
  // The rig gives the follow camera no local position, so the offset checked below is written by
  // the shot's own code when the camera goes back under the view.
  EXPECT_EQ(rig.followCam->transform()->parent(), rig.view->transform());
  EXPECT_NEAR(glm::distance(rig.followCam->transform()->localPosition(),
                            engine::vec3(-0.545f, 0.07f, -0.982f)),
              0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(follow::followChk);
}

TEST(BulletTimeShot, BlockedPathReleasesTheFollowCameraAndTheScopeReturns) {
  RifleRig rig;
  rig.levelWithAnimals(1);
  rig.animalAhead(90.0f, 1000);
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  engine::GameObject* bullet = rig.gun->bullet.get();
  auto* watcher = bullet->getComponent<bulletRayHit>();
  auto* flight = bullet->getComponent<engine::ActionBullet>();
  // The rock is placed relative to the bullet, so the bullet must already be flying and its
  // watcher must have made its first detection. The animal at 90 units leaves room for this.
  for (int i = 0; i < 2000 && !(watcher->firstDetecte && flight->launched()); ++i) {
    rig.engine.runFrame();
  }
  ASSERT_TRUE(watcher->firstDetecte);
  ASSERT_TRUE(flight->launched());
  ASSERT_FALSE(rig.view->enabled());
  // A rock rolls into the path 15 units ahead of the bullet.
  rig.rockAhead(bullet->transform()->position().z + 15.0f);
  for (int i = 0; i < 200 && follow::followChk; ++i) rig.engine.runFrame();
  EXPECT_FALSE(follow::followChk);
  EXPECT_FALSE(Gun::camDetachChk) << "the rifle took the request";
  rig.engine.runFrame();
  EXPECT_TRUE(rig.view->enabled());
  EXPECT_FALSE(rig.followCam->enabled());
  // A released camera stays without a parent, unlike the one whose bullet has ended, which goes
  // back under the view.
  EXPECT_EQ(rig.followCam->transform()->parent(), nullptr);
  ASSERT_TRUE(rig.gun->bullet) << "the bullet flies on";
  // No longer carried: the bullet moves on, the released camera barely does.
  const engine::vec3 cameraBefore = rig.followCam->transform()->position();
  const engine::vec3 bulletBefore = bullet->transform()->position();
  rig.runReal(1.0);
  ASSERT_TRUE(rig.gun->bullet);
  const float bulletMoved = glm::distance(bullet->transform()->position(), bulletBefore);
  // The bullet must really have moved, or the comparison below would mean nothing. If it covers 10
  // units, for example, the camera may cover less than 5.
  EXPECT_GT(bulletMoved, 1.0f);
  EXPECT_LT(glm::distance(rig.followCam->transform()->position(), cameraBefore),
            0.5f * bulletMoved);
}

// One state in which CamReset is called: played becomes GameStarted and slowed asks the clock for
// slow motion. In the table either one brings the scale back to 1; with neither, the scale stays
// as it was.
struct ResetCase {
  const char* name;
  bool played;
  bool slowed;
  float scaleBefore;
  float scaleAfter;
};

TEST(BulletTimeReset, CamResetOpensTheGatesAndRestoresNormalSpeedForTheShot) {
  const std::vector<ResetCase> cases = {
      {"end of a shot during play", true, false, 0.3f, 1.0f},
      {"end of bullet time after the last kill", false, true, 0.015f, 1.0f},
      {"a bullet outliving the level under the success panel", false, false, 0.001f, 0.001f},
  };
  for (const ResetCase& row : cases) {
    SCOPED_TRACE(row.name);
    RifleRig rig;
    rig.addInterface();
    rig.engine.runFrames(2);
    // Every gate is put in its closed state first, so each one found open afterwards was opened by
    // CamReset.
    bulletRayHit::Bullet_hitted = true;
    GamePlay_GUI_Handler::HeadShot = GamePlay_GUI_Handler::brainShot = false;
    GamePlay_GUI_Handler::heartShot = GamePlay_GUI_Handler::lungShot = false;
    GamePlay_GUI_Handler::bodyShot = false;
    // Every zone's callout has paid for this shot.
    for (Zone zone : {Zone::Head, Zone::Brain, Zone::Heart, Zone::Lungs, Zone::Body})
      AttemptRecord::payZone(zone);
    Global_Scripts::GameStarted = row.played;
    if (row.slowed) rig.clock->DoSlowotion(row.scaleBefore, 400.0f);
    // Rows without a clock request get their scale only from here. The 0.001 of the last row must
    // survive the reset, while the 0.3 of the first goes to 1.
    engine::Time::setTimeScale(row.scaleBefore);
    const float step = engine::Time::fixedDeltaTime();

    // No frame runs between this call and the checks, so what they see is the work of CamReset
    // alone.
    rig.gun->CamReset();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), row.scaleAfter);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), step) << "the physics step stays";
    EXPECT_FALSE(rig.clock->inBulletTime());
    EXPECT_FALSE(bulletRayHit::Bullet_hitted);
    EXPECT_TRUE(GamePlay_GUI_Handler::HeadShot && GamePlay_GUI_Handler::brainShot &&
                GamePlay_GUI_Handler::heartShot && GamePlay_GUI_Handler::lungShot &&
                GamePlay_GUI_Handler::bodyShot);
    EXPECT_TRUE(AttemptRecord::zoneOpen(Zone::Head) && AttemptRecord::zoneOpen(Zone::Brain) &&
                AttemptRecord::zoneOpen(Zone::Heart) && AttemptRecord::zoneOpen(Zone::Lungs) &&
                AttemptRecord::zoneOpen(Zone::Body));
  }
}

TEST(BulletTimeReset, CamResetShowsTheOverlaysOfTheScopeState) {
  for (const bool zoomed : {false, true}) {
    RifleRig rig;
    rig.engine.runFrames(2);
    if (zoomed) rig.gun->Zoom();
    // All three overlays are hidden first, so CamReset has to show the right ones itself: the
    // plain mark when not zoomed, the scope picture and slider when zoomed.
    rig.aim->gameObject()->setActive(false);
    rig.scopeOverlay->gameObject()->setActive(false);
    rig.slider->gameObject()->setActive(false);
    rig.gun->CamReset();
    EXPECT_EQ(rig.aim->gameObject()->activeSelf(), !zoomed) << zoomed;
    EXPECT_EQ(rig.scopeOverlay->gameObject()->activeSelf(), zoomed) << zoomed;
    EXPECT_EQ(rig.slider->gameObject()->activeSelf(), zoomed) << zoomed;
  }
}

// A save folder of its own, removed after the rig that writes to it.
struct SaveFolder {
  // The process id in the name keeps test processes running side by side out of each other's
  // saves.
  SaveFolder()
      : path(std::filesystem::temp_directory_path() /
             ("scopehunt_rifle_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~SaveFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

TEST(BulletTimeShot, RifleFourShowsItsFiringAnimationBeforeTheFollowCamera) {
  // Locals are destroyed in reverse order, so declaring the folder first keeps it until the rig
  // and its pref store are gone.
  SaveFolder folder;
  RifleRig rig;
  rig.engine.addSystem<engine::PrefStore>(folder.path);
  // The choice of rifle 4 is stored before any frame runs.
  engine::Prefs::setInt(PrefKeys::gunKey(4), 1);
  engine::Prefs::setInt(PrefKeys::SelectedGun, 4);
  engine::GameObject* firing = rig.engine.createObject("FiringAnimation");
  firing->setActive(false);
  rig.gun->gunAnim = firing;
  rig.levelWithAnimals(1);
  rig.animalAhead(60.0f, 1000);
  rig.engine.runFrames(2);
  const double shot = engine::Time::time();
  ASSERT_TRUE(rig.fire());
  EXPECT_TRUE(firing->activeSelf());
  // Other followed shots switch to the follow camera within Shoot; this one must wait for the
  // firing animation.
  EXPECT_FALSE(rig.followCam->enabled());
  auto* flight = rig.gun->bullet->getComponent<engine::ActionBullet>();
  for (int i = 0; i < 2000 && firing->activeSelf(); ++i) {
    rig.engine.runFrame();
    // Asked again after the frame, because the frame that ends the animation may also release the
    // bullet.
    if (firing->activeSelf()) {
      EXPECT_FALSE(flight->enabled());
    }
  }
  EXPECT_FALSE(firing->activeSelf());
  // Measured in game time, which slow motion stretches: at a scale of 0.004 a frame adds 0.00008
  // s, so 0.0315 s would take 394 frames, well within the loop's 2000. The 1e-9 absorbs rounding.
  EXPECT_GE(engine::Time::time() - shot, 0.0315 - 1e-9);
  EXPECT_TRUE(rig.followCam->enabled());
  EXPECT_TRUE(flight->enabled());
}

}  // namespace
}  // namespace game::testing
