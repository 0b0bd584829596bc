#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/engine.h"
#include "core/screen.h"
#include "core/statics.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "prefs/pref_store.h"
#include "scenes/build_list.h"
#include "state/Global_Scripts.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/ui_system.h"

namespace game {
namespace {

// The aiming screen of the real play scene on screens of many shapes.
class HudLayoutTest : public ::testing::Test {
 protected:
  HudLayoutTest() {
    engine::StaticReset::resetAll();
    folder_ = std::filesystem::temp_directory_path() /
              ("scopehunt-hud-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
    engine_->addSystem<engine::PrefStore>(folder_);
    input_ = &engine::InputSystem::of(*engine_);
    engine::UiSystem::of(*engine_);
    registerScenes(engine_->scenes());
  }
  ~HudLayoutTest() override {
    engine_.reset();
    std::filesystem::remove_all(folder_);
    engine::StaticReset::resetAll();
  }

  // Level 1 past its briefing, the scope raised and zoomed one step through the controls.
  void aimThroughTheScope() {
    Global_Scripts::CurrLevelIndex = 0;
    ASSERT_TRUE(engine_->scenes().load("Game_Play"));
    engine_->runFrames(2);
    tap("OkButton");
    tap("ZoomButton");
    engine_->runFrames(5);
    engine::GameObject* slider = engine_->find("ZoomSlider");
    ASSERT_NE(slider, nullptr) << "the scope brings its zoom slider";
    slider->getComponent<engine::Slider>()->setValue(1.0f);
    engine_->runFrame();
  }

  engine::Rect rectOf(const std::string& name) {
    engine::GameObject* object = engine_->find(name);
    EXPECT_NE(object, nullptr) << name << " is not showing";
    if (!object) return {};
    return object->getComponent<engine::RectTransform>()->screenRect();
  }

  void tap(const std::string& name) {
    const engine::vec2 centre = rectOf(name).center();
    input_->push(engine::InputEvent::pointerDown(centre));
    input_->push(engine::InputEvent::pointerUp(centre));
    engine_->runFrame();
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every control is whole on screen, none lies on another, and none covers the crosshair.
TEST_F(HudLayoutTest, ControlsFitEveryScreenShapeAndKeepOffTheCrosshair) {
  const struct {
    int width;
    int height;
  } screens[] = {{1280, 720},  {1024, 768}, {2340, 1080}, {1920, 1080}, {800, 600},
                 {1600, 1200}, {720, 1280}, {2560, 1080}, {640, 360}};
  const std::vector<std::string> controls = {
      "PauseButton", "FireButton",    "ReloadButton",   "ZoomButton",   "ZoomSlider",
      "ZoomDial",    "ZoomText",      "Caption",        "HuntedAnimal", "TimerText",
      "HealthFrame", "ThermalButton", "ThermalBarFrame"};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    engine::Screen::setSize(screen.width, screen.height);
    aimThroughTheScope();
    // The health bar shows while an animal bites; it must fit beside the rest too.
    for (engine::GameObject* object : engine_->objects()) {
      if (object->name() == "HealthFrame") object->setActive(true);
    }
    const engine::Rect whole{0.0f, 0.0f, float(screen.width), float(screen.height)};
    // The crosshair and a thumb's width around it.
    const float reach = float(std::min(screen.width, screen.height)) * 0.12f;
    const engine::vec2 centre = whole.center();
    const engine::Rect aim{centre.x - reach, centre.y - reach, 2.0f * reach, 2.0f * reach};
    std::vector<engine::Rect> rects;
    for (const std::string& name : controls) {
      const engine::Rect rect = rectOf(name);
      rects.push_back(rect);
      EXPECT_GE(rect.x, 0.0f) << name;
      EXPECT_GE(rect.y, 0.0f) << name;
      EXPECT_LE(rect.x + rect.width, whole.width) << name;
      EXPECT_LE(rect.y + rect.height, whole.height) << name;
      EXPECT_FALSE(overlaps(rect, aim)) << name << " covers the crosshair";
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        // The read-out belongs inside the dial; the rest stand apart.
        if (controls[i] == "ZoomDial" && controls[j] == "ZoomText") continue;
        EXPECT_FALSE(overlaps(rects[i], rects[j])) << controls[i] << " on " << controls[j];
      }
    }
  }
}

TEST_F(HudLayoutTest, ZoomReadoutShowsOnlyWhileZoomedIn) {
  aimThroughTheScope();
  engine::GameObject* readout = engine_->find("ZoomText");
  ASSERT_NE(readout, nullptr);
  auto* text = readout->getComponent<engine::Text>();
  EXPECT_TRUE(text->isActiveAndEnabled());
  EXPECT_EQ(text->text(), "5X");
  engine_->find("ZoomSlider")->getComponent<engine::Slider>()->setValue(0.0f);
  engine_->runFrame();
  EXPECT_FALSE(text->isActiveAndEnabled()) << "\"0X\" says nothing";
  tap("ZoomButton");
  EXPECT_EQ(engine_->find("ZoomText"), nullptr) << "no scope, no zoom read-out";
}

TEST_F(HudLayoutTest, DragHintGoesAfterTheFirstDragAndNeverCoversTheCrosshair) {
  Global_Scripts::CurrLevelIndex = 0;
  ASSERT_TRUE(engine_->scenes().load("Game_Play"));
  engine_->runFrames(2);
  engine::GameObject* hintObject = engine_->find("Hint");
  ASSERT_NE(hintObject, nullptr);
  auto* hint = hintObject->getComponent<engine::Text>();
  EXPECT_FALSE(hint->isActiveAndEnabled()) << "the briefing is up: no hint through it";
  tap("OkButton");
  EXPECT_TRUE(hint->isActiveAndEnabled());
  const engine::Rect rect = rectOf("Hint");
  const engine::vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  EXPECT_FALSE(rect.contains(centre)) << "the hint covers the crosshair";

  const engine::vec2 start{centre.x - 200.0f, centre.y + 100.0f};
  input_->push(engine::InputEvent::pointerDown(start));
  engine_->runFrame();
  input_->push(engine::InputEvent::pointerMove(start + engine::vec2{60.0f, 0.0f}));
  engine_->runFrame();
  input_->push(engine::InputEvent::pointerUp(start + engine::vec2{60.0f, 0.0f}));
  engine_->runFrames(3);
  EXPECT_FALSE(hint->isActiveAndEnabled()) << "the player has learned to drag";
}

}  // namespace
}  // namespace game
