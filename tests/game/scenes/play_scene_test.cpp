/*
 * Loads the play scene at chosen level indices and checks it as a player would meet it: layout and
 * herd, countdown, briefing, winning and losing, pause, keys, graphics presets and label texts.
 * Most tests follow one path: play() builds the scene, the singletons are fetched, OkButton closes
 * the briefing, then the game is driven by taps, by damage or by writing the timer. Singletons are
 * fetched after play(), since a load builds the scene's objects anew. Changes to the timer or the
 * presets are read back only after a frame has run.
 */
#include "play_fixture.h"

#include <cctype>

#include "content/GameData.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/statics.h"
#include "core/time.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "hud/Timer.h"
#include "input/input_system.h"
#include "level/AttemptRecord.h"
#include "level/LevelsHandler.h"
#include "prefs/pref_store.h"
#include "prefs/prefs.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "rifle/Gun.h"
#include "rifle/Hit_Lungs.h"
#include "rifle/RifleData.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"
#include "ui/button.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/ui_system.h"
#include "wildlife/DamageManager.h"

namespace game {
namespace {

using PlaySceneTest = PlayFixture;

TEST_F(PlaySceneTest, EachLevelGetsItsLayoutStartAndAnimals) {
  const GameData& data = GameData::get();
  // Indices count from 0. The second mode begins at 20, so 19 and 39 are the last levels of the
  // two modes.
  for (int level : {0, 6, 7, 19, 25, 39}) {
    SCOPED_TRACE(level);
    play(level);
    const LevelEntry& entry = data.level(level);
    LevelsHandler* levels = LevelsHandler::instance.get();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->Total_TargetCount, entry.TargetCount);
    // The countdown starts from the level's own limit, whatever order the scene is built in.
    ASSERT_NE(Timer::timemanager, nullptr);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, entry.TimeCount);
    engine::Transform* layouts = levels->AllLevels->transform();
    for (std::size_t i = 0; i < layouts->childCount(); ++i) {
      // Exactly the child whose number is entry.layout may be on; a second active layout fails
      // here under its own index.
      EXPECT_EQ(layouts->child(i)->gameObject()->activeSelf(), int(i) == entry.layout) << i;
    }
    // Player_Root holds the start points in level order, so the level index picks the child. The
    // hunter must stand within 1 cm of it.
    const engine::vec3 start =
        levels->Player_Root->transform()->child(std::size_t(level))->position();
    EXPECT_LT(glm::length(levels->player->transform()->position() - start), 0.01f);

    const auto spawned = animals();
    ASSERT_EQ(int(spawned.size()), entry.TargetCount);
    // A mission level's herd mixes kinds; any other level spawns its own animal.
    std::map<std::string, const AnimalKind*> kinds = {
        {data.animal(entry.animal).name + "(Clone)", &data.animal(entry.animal)}};
    for (const HerdMember& member : entry.herd) {
      // A herd member of the level's own animal writes the same key and value again, so duplicates
      // do no harm.
      kinds[data.animal(member.animal).name + "(Clone)"] = &data.animal(member.animal);
    }
    // Names are checked first because looking up an unknown name with kinds[] would insert a null
    // kind, which the hit point check then dereferences.
    for (engine::GameObject* animal : spawned) {
      ASSERT_TRUE(kinds.count(animal->name())) << animal->name();
      auto* health = animal->getComponent<DamageManager>();
      ASSERT_NE(health, nullptr);
      EXPECT_EQ(health->hp, entry.hitPoints(*kinds[animal->name()]));
      EXPECT_GE(health->deadbody.size(), 3u);
    }
  }
}

TEST_F(PlaySceneTest, AnIndexBeyondTheLevelsShowsNoLayoutAndKeepsTheDefaultTime) {
  // Muted for this one load, so that anything logged about the index stays out of the test output.
  engine::Log::setStderr(false);
  play(40);
  engine::Log::setStderr(true);
  LevelsHandler* levels = LevelsHandler::instance.get();
  ASSERT_NE(levels, nullptr);
  // The index is kept as given, not clamped to the last level.
  EXPECT_EQ(levels->levelIndex, 40);
  engine::Transform* layouts = levels->AllLevels->transform();
  for (std::size_t i = 0; i < layouts->childCount(); ++i) {
    EXPECT_FALSE(layouts->child(i)->gameObject()->activeSelf()) << i;
  }
  ASSERT_NE(Timer::timemanager, nullptr);
  // With no level entry to set a limit, the timer keeps its default of 300 s.
  EXPECT_FLOAT_EQ(Timer::timemanager->time, 300.0f);
  // The interface carries the index as chosen: it can unlock and report level 41.
  EXPECT_EQ(GamePlay_GUI_Handler::instance->levelIndex, 40);
}

// The first levels teach: with the starter rifle, two vital hits of its weakest round bring
// down every animal they spawn, and one does not.
TEST_F(PlaySceneTest, TwoVitalHitsOfTheStarterRifleBringDownTheAnimalsOfTheFirstLevels) {
  // The product is cut to whole points: 82.5 would count as 82. Both hits below use the cut value.
  const int vital = int(Hit_Lungs().DamageMult * float(RifleData::get().damage(0, 0)));
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    engine::Prefs::setInt("Unlocked", level);
    play(level);
    tap("OkButton");
    const auto spawned = animals();
    ASSERT_FALSE(spawned.empty());
    for (engine::GameObject* animal : spawned) {
      auto* health = animal->getComponent<DamageManager>();
      // Surviving the first hit and dying of the second pins the hit points between one and two
      // vital hits, so changing the rifle's damage, the multiplier or an animal's health can break
      // this test.
      health->ApplyDamage(vital, {0, 0, 0}, 80.0f, 2);
      EXPECT_FALSE(health->isDead) << animal->name();
      health->ApplyDamage(vital, {0, 0, 0}, 80.0f, 2);
      EXPECT_TRUE(health->isDead) << animal->name();
    }
  }
}

// The failure panel says the time ran out and counts the attempt's rounds; the next attempt
// counts from nothing again.
TEST_F(PlaySceneTest, TheFailurePanelSaysTheTimeRanOutAndCountsTheAttempt) {
  play(0);
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  tap("OkButton");
  tap("FireButton");
  // The round is not there in the frame of the tap, so wait for it, at most 2 s, before letting
  // time run on.
  ASSERT_TRUE(runUntil([] { return Gun::instance && Gun::instance->bullet; }, 2.0));
  runGameSeconds(1.0);
  ASSERT_NE(Timer::timemanager, nullptr);
  // Setting the countdown to 0.1 s saves playing out the level's whole limit; the failure must
  // then follow within a second.
  Timer::timemanager->time = 0.1f;
  ASSERT_TRUE(runUntil([&] { return gui->failedPanel->activeSelf(); }, 1.0));
  EXPECT_EQ(gui->failReasonText->text(), "TIME IS UP");
  // Kills stand over the level's target of one animal. The round fired counts as a shot though it
  // hit nothing.
  EXPECT_EQ(gui->failStatsText->text(), "KILLS 0/1   SHOTS 1   HITS 0");

  play(0);
  tap("OkButton");
  // The counters outlive a scene load, so the new attempt has to clear them itself.
  EXPECT_EQ(AttemptRecord::shots(), 0);
  EXPECT_EQ(AttemptRecord::reason(), FailReason::None);
}

TEST_F(PlaySceneTest, KillingEveryAnimalAfterTheBriefingWinsAndPays) {
  // The highest unlocked level is the one being played, so winning it must move the saved value on
  // to 6.
  engine::Prefs::setInt("Unlocked", 5);
  play(5);
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  EXPECT_TRUE(gui->ObjectivePanel->activeSelf());
  EXPECT_EQ(gui->Objective->text(), "Kill 4 Carnotaurus Dinosour.");
  tap("OkButton");
  EXPECT_TRUE(Global_Scripts::GameStarted);
  EXPECT_FALSE(gui->ObjectivePanel->activeSelf());

  for (engine::GameObject* animal : animals()) {
    // Far more damage than an animal of this level can take, applied directly, so no zone callout
    // pays and the coins below are the bonus alone.
    animal->getComponent<DamageManager>()->ApplyDamage(1000, {0, 0, 0}, 80.0f, 2);
    engine_->runFrame();
  }
  EXPECT_EQ(DamageManager::KilledAnimal, 4);
  EXPECT_EQ(gui->HuntedAnimal->text(), "4/4");
  EXPECT_FALSE(gui->successPanel->activeSelf()) << "the success panel waits 2 s";
  const double wonAt = engine_->time().gameTime;
  // Gives up after 3 s, so a panel that never opens ends in a failed check instead of a hang.
  while (!gui->successPanel->activeSelf() && engine_->time().gameTime - wonAt < 3.0)
    engine_->runFrame();
  EXPECT_TRUE(gui->successPanel->activeSelf());
  // The tolerance of 0.02 s leaves room for a single frame of 1/60 s, about 0.017 s.
  EXPECT_NEAR(engine_->time().gameTime - wonAt, 2.0, 0.02);
  EXPECT_EQ(engine::Prefs::getInt("Unlocked"), 6);
  EXPECT_EQ(engine::Prefs::getInt("Coins"), 80) << "no callouts: the completion bonus only";
}

TEST_F(PlaySceneTest, ThePauseButtonIsOnScreenDuringPlayAndPausesAndResumes) {
  play(2);
  tap("OkButton");
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(engine_->find("PauseButton"), nullptr) << "the pause button shows while playing";
  tap("PauseButton");
  EXPECT_TRUE(gui->pausedPanel->activeSelf());
  // Pausing clears the same flag that closing the briefing sets, and resuming sets it again.
  EXPECT_FALSE(Global_Scripts::GameStarted);
  tap("RESUMEButton");
  EXPECT_FALSE(gui->pausedPanel->activeSelf());
  EXPECT_TRUE(Global_Scripts::GameStarted);
}

TEST_F(PlaySceneTest, KeysPressTheOnScreenControlsAndTheWheelStepsTheZoom) {
  play(2);
  tap("OkButton");
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  // Down and up go into separate frames, so the key is held for one whole frame, unlike a tap on a
  // widget, which does both in one.
  auto key = [&](engine::Key pressed) {
    input_->push(engine::InputEvent::keyDown(pressed));
    engine_->runFrame();
    input_->push(engine::InputEvent::keyUp(pressed));
    engine_->runFrame();
  };
  key(engine::Key::P);
  EXPECT_TRUE(gui->pausedPanel->activeSelf());
  // While the pause panel is open Escape resumes the game.
  key(engine::Key::Escape);
  EXPECT_FALSE(gui->pausedPanel->activeSelf());
  EXPECT_TRUE(Global_Scripts::GameStarted);

  // The wheel raises the scope, then steps the slider that comes with it.
  input_->push(engine::InputEvent::wheelTurn({0, 1}));
  // Half a second for the scope to come up; the slider is looked up only after that.
  engine_->runFrames(30);
  engine::GameObject* sliderObject = engine_->find("ZoomSlider");
  ASSERT_NE(sliderObject, nullptr) << "the scope is up";
  auto* slider = sliderObject->getComponent<engine::Slider>();
  const float before = slider->value();
  input_->push(engine::InputEvent::wheelTurn({0, 1}));
  engine_->runFrame();
  // One notch adds 1 but stops at the slider's maximum: at the maximum the value stays as it is.
  EXPECT_EQ(slider->value(), std::min(before + 1.0f, slider->maxValue()));
}

TEST_F(PlaySceneTest, TheGraphicsPresetsReachTheTreesOfTheLevelsOwnGround) {
  play(16);
  GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(gui->TerrainObj) << "the presets know the level's terrain";
  engine::GameObject* tree = engine_->find("Tree");
  ASSERT_NE(tree, nullptr);
  // Asks for the material on each call, so a material exchanged by a preset is seen as well.
  const auto drawDistance = [&] {
    return tree->getComponent<engine::MeshRenderer>()->sharedMaterial()->getFloat("_DrawDistance");
  };
  // Before any preset is chosen, the trees already use the distance of the level's terrain.
  EXPECT_FLOAT_EQ(drawDistance(), gui->TerrainObj->treeDistance);
  gui->ForLow();
  engine_->runFrame();
  EXPECT_FLOAT_EQ(drawDistance(), 70.0f);
  gui->ForHigh();
  engine_->runFrame();
  EXPECT_FLOAT_EQ(drawDistance(), 200.0f);
}

TEST_F(PlaySceneTest, TheClockReadsMinutesAndTwoDigitSecondsLeftRoundedUp) {
  play(1);  // a three-minute level
  tap("OkButton");
  auto* readOut = engine_->find("TimerText")->getComponent<engine::Text>();
  // One frame has taken about 0.017 s from the 180 s, and rounding up still gives 3:00.
  EXPECT_EQ(readOut->text(), "3:00") << "the first frame of play";
  Timer* timer = engine_->findObjectOfType<Timer>();
  ASSERT_NE(timer, nullptr);
  // At scale 1 a frame takes just 1/60 s off the values set below, too little to move any of them
  // to another second.
  engine::Time::setTimeScale(1.0f);
  struct Case {
    float left;
    const char* shown;
  };
  // Seconds are rounded up before they are split into minutes: 59.5 becomes 60 and reads 1:00,
  // never 0:60. 128.5 less a frame is about 128.48, so 129 s, which reads 2:09. The single digit
  // of 9.2 rounds to 10 and 65.0 shows the padding zero.
  for (const Case& c : {Case{128.5f, "2:09"}, Case{129.6f, "2:10"}, Case{59.5f, "1:00"},
                        Case{65.0f, "1:05"}, Case{9.2f, "0:10"}, Case{0.3f, "0:01"}}) {
    timer->time = c.left;
    engine_->runFrame();
    EXPECT_EQ(readOut->text(), c.shown) << c.left;
  }
  // 0:00 shows only once the time is up, as the level fails.
  timer->time = 0.01f;
  // 0.01 s is less than a frame, so the time runs out in the first of these two.
  engine_->runFrames(2);
  EXPECT_EQ(readOut->text(), "0:00");
  EXPECT_EQ(readOut->color, (engine::vec4{1, 0, 0, 1}));
  EXPECT_TRUE(Global_Scripts::timeOver);
}

TEST_F(PlaySceneTest, AMixedHerdsObjectiveAndBriefingNameEveryKindToKill) {
  const GameData& data = GameData::get();
  const auto lower = [](std::string text) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  int mixed = 0;
  for (const LevelEntry& entry : data.levels) {
    // The second mode's herds repeat the first's; its last level stands for them.
    if (entry.herd.size() < 2 || (entry.index >= 20 && entry.index != 39)) continue;
    SCOPED_TRACE(entry.index);
    ++mixed;
    play(entry.index);
    GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
    ASSERT_NE(gui, nullptr);
    auto* head = engine_->find("missionhead")->getComponent<engine::Text>();
    // The heading reaches its full statement only after some time, so it is polled for up to 30 s
    // before its words are checked.
    ASSERT_TRUE(runUntil([&] { return head->text() == entry.headstatement; }, 30.0))
        << head->text();
    const std::string objective = gui->Objective->text();
    for (const HerdMember& member : entry.herd) {
      const std::string& name = data.animal(member.animal).name;
      // Count and name must stand together, as in "4 Carnotaurus", with the letters as the data
      // has them; the heading is compared without regard to case.
      EXPECT_NE(objective.find(std::to_string(member.count) + " " + name), std::string::npos)
          << objective;
      EXPECT_NE(lower(head->text()).find(lower(name)), std::string::npos) << head->text();
    }
  }
  // Guards against an empty pass: with no mixed herd in the data the loop would check nothing.
  EXPECT_GT(mixed, 0);
}

TEST_F(PlaySceneTest, LabelsDrawnOverTheWorldCarryARim) {
  play(0);
  for (const char* name :
       {"showDistance", "BodyDetectiontext", "HuntedAnimal", "TimerText", "Hint"}) {
    const engine::Text* label = nullptr;
    for (engine::GameObject* object : engine_->objects()) {
      // The search does not stop at the first match, so the last object of that name decides, and
      // one without a text fails the null check below.
      if (object->name() == name) label = object->getComponent<engine::Text>();
    }
    ASSERT_NE(label, nullptr) << name;
    EXPECT_GT(label->outline, 0.0f) << name << " must read over snow";
  }
}

}  // namespace
}  // namespace game
