/*
 * Loads the real play scene on many screen sizes and checks where its controls, panels, texts and
 * banners land in pixels. `HudLayoutTest` sets up an engine on a fixed clock with its own
 * preference folder, and the tests drive it through queued input: `rectOf` gives a widget's
 * rectangle, `tap` presses its centre, and `aimThroughTheScope` chains these to reach the aiming
 * view. `overlaps` and `reachesInto` then judge the rectangles. In the tests that loop over sizes,
 * the screen size is set before the scene loads.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adnet/ad_services.h"
#include "ads/VantrelAdsManager.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/screen.h"
#include "core/statics.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "input/input_system.h"
#include "prefs/pref_store.h"
#include "scenes/AdsBuilder.h"
#include "scenes/build_list.h"
#include "services/network.h"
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
  // Statics are reset before the engine exists, so nothing left by an earlier test reaches the new
  // scene.
  HudLayoutTest() {
    engine::StaticReset::resetAll();
    // Process id and test name together keep tests that run side by side out of each other's
    // preferences. The folder is also emptied first, in case an earlier run left one with the same
    // name.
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
    // The engine goes first, so that its `PrefStore` is gone before the folder under it is
    // deleted.
    engine_.reset();
    std::filesystem::remove_all(folder_);
    engine::StaticReset::resetAll();
  }

  // Level 1 past its briefing, the scope raised and zoomed one step through the controls.
  void aimThroughTheScope() {
    // An ASSERT that fails in here leaves only this helper; the calling test carries on.
    Global_Scripts::CurrLevelIndex = 0;
    ASSERT_TRUE(engine_->scenes().load("Game_Play"));
    engine_->runFrames(2);
    // The briefing has to be closed before the zoom button is tapped, and the slider can be looked
    // up only once the scope is up.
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
    // A missing widget is recorded as a failure but yields an empty rectangle instead of a crash,
    // so the remaining widgets are still checked.
    if (!object) return {};
    return object->getComponent<engine::RectTransform>()->screenRect();
  }

  void tap(const std::string& name) {
    const engine::vec2 centre = rectOf(name).center();
    // Press and release are queued together and handled in the one frame below. The position is
    // taken just before, so the tap follows the layout of the current screen size.
    input_->push(engine::InputEvent::pointerDown(centre));
    input_->push(engine::InputEvent::pointerUp(centre));
    engine_->runFrame();
  }

  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
};

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
  // at x = 100 and one starting there are apart.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether `rect` reaches into the circle of `centre` and `radius`.
bool reachesInto(const engine::Rect& rect, engine::vec2 centre, float radius) {
  // Clamping the centre to the rectangle gives the rectangle's nearest point, or the centre itself
  // when it lies inside, at distance 0. For x 10 to 20, y 0 to 5, centre (0, 0) and radius 10,
  // that point is (10, 0); its distance of 10 is not below the radius, so the answer is no.
  const engine::vec2 nearest = glm::clamp(centre, rect.min(), rect.max());
  return glm::distance(nearest, centre) < radius;
}

// Every control is whole on screen, none lies on another, and none covers the crosshair or
// the scope's ring, which is whole on the screen; the drag hint keeps clear of them too.
TEST_F(HudLayoutTest, ControlsFitEveryScreenShapeAndKeepOffTheCrosshair) {
  const struct {
    int width;
    int height;
  } screens[] = {{1280, 720},  {1024, 768},  {2340, 1080}, {1920, 1080}, {800, 600},
                 {1600, 1200}, {720, 1280},  {2560, 1080}, {640, 360},   {800, 1280},
                 {768, 1024},  {1080, 2340}, {1080, 2560}};
  // "ZoomDial" must stay ahead of "ZoomText": the pair check below excuses them in that order
  // only.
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
      // The bar is switched on by hand, since no animal is biting here and `rectOf` would report
      // it as not showing.
      if (object->name() == "HealthFrame") object->setActive(true);
    }
    const engine::Rect whole{0.0f, 0.0f, float(screen.width), float(screen.height)};
    // The crosshair and a thumb's width around it.
    const float reach = float(std::min(screen.width, screen.height)) * 0.12f;
    const engine::vec2 centre = whole.center();
    // A square around the middle. On 1280 x 720 the reach is 720 * 0.12 = 86.4, so it spans x from
    // 553.6 to 726.4 and y from 273.6 to 446.4.
    const engine::Rect aim{centre.x - reach, centre.y - reach, 2.0f * reach, 2.0f * reach};
    std::vector<engine::Rect> rects;
    for (const std::string& name : controls) {
      const engine::Rect rect = rectOf(name);
      // Kept in step with `controls`, so that the same index gives the name and the rectangle in
      // the loops below.
      rects.push_back(rect);
      EXPECT_GE(rect.x, 0.0f) << name;
      EXPECT_GE(rect.y, 0.0f) << name;
      EXPECT_LE(rect.x + rect.width, whole.width) << name;
      EXPECT_LE(rect.y + rect.height, whole.height) << name;
      EXPECT_FALSE(overlaps(rect, aim)) << name << " covers the crosshair";
    }
    const engine::Rect sight = rectOf("ScopeSight");
    // Half a pixel of slack on each side allows for rounding when the ring fills the screen's
    // shorter side exactly.
    EXPECT_GE(sight.x, -0.5f);
    EXPECT_GE(sight.y, -0.5f);
    EXPECT_LE(sight.x + sight.width, whole.width + 0.5f) << "the ring is wider than the screen";
    EXPECT_LE(sight.y + sight.height, whole.height + 0.5f);
    // The clear window of the sight is 96 % of its size.
    const float ring = sight.width * 0.48f;
    // The read-outs along the top (the kill count, the clock) may lie over the ring's rim.
    const std::vector<std::string> readOuts = {"HuntedAnimal", "TimerText"};
    // Tested against the circle and not the sight's square, because controls may sit in the
    // square's corners outside the ring. With a sight 720 wide the radius is 345.6, half of 96 %.
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (std::find(readOuts.begin(), readOuts.end(), controls[i]) != readOuts.end()) continue;
      EXPECT_FALSE(reachesInto(rects[i], sight.center(), ring))
          << controls[i] << " covers the scope's ring";
    }
    const engine::Rect hint = rectOf("Hint");
    for (std::size_t i = 0; i < controls.size(); ++i) {
      EXPECT_FALSE(overlaps(hint, rects[i])) << "the drag hint runs into " << controls[i];
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
      // Starting at i + 1 compares each pair once and no control with itself.
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        // The read-out belongs inside the dial; the rest stand apart.
        if (controls[i] == "ZoomDial" && controls[j] == "ZoomText") continue;
        EXPECT_FALSE(overlaps(rects[i], rects[j])) << controls[i] << " on " << controls[j];
      }
    }
  }
}

// The texts under `root` that show, with their height in pixels.
std::vector<std::pair<std::string, float>> shownTextSizes(engine::GameObject& root,
                                                          engine::vec2 screen) {
  std::vector<std::pair<std::string, float>> sizes;
  for (auto* text : root.getComponentsInChildren<engine::Text>()) {
    // Hidden and empty texts are left out, so a caller has to switch on whatever it wants
    // measured.
    if (!text->isActiveAndEnabled() || text->text().empty()) continue;
    const auto* rect = text->getComponent<engine::RectTransform>();
    // The font size is in layout units; the vertical scale for this screen turns it into pixels. A
    // size of 20 at 1.5 pixels per unit gives 30.
    sizes.emplace_back(text->text(), float(text->fontSize) * rect->pixelsPerUnit(screen).y);
  }
  return sizes;
}

// Each panel of the play scene (briefing, pause, failure, success) on every screen shape:
// whole on the screen, clear of both banners while they show, no text in it smaller than
// 2.5 % of the shorter side, and alone: the rifle's controls wait behind it.
TEST_F(HudLayoutTest, PanelsFitEveryScreenShapeClearOfTheBanners) {
  engine::Network::setOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  {
    // The inner braces end the build scope before the first frames run.
    engine::Engine::BuildScope scope(*engine_);
    AdsBuilder::manager(*engine_);
  }
  engine_->runFrames(6);
  const struct {
    int width;
    int height;
  } screens[] = {{1280, 720}, {1024, 768},  {2340, 1080}, {800, 1280},
                 {768, 1024}, {2560, 1080}, {1080, 2340}, {800, 600}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    engine::Screen::setSize(screen.width, screen.height);
    Global_Scripts::CurrLevelIndex = 0;
    ASSERT_TRUE(engine_->scenes().load("Game_Play"));
    engine_->runFrames(2);
    // Fetched again after each load, because the handler belongs to the scene that was just
    // loaded.
    GamePlay_GUI_Handler* gui = GamePlay_GUI_Handler::instance.get();
    ASSERT_NE(gui, nullptr);
    const engine::vec2 size{float(screen.width), float(screen.height)};
    // The limit follows the shorter side: 0.025 * 720 = 18 pixels on 1280 x 720.
    const float smallest = 0.025f * std::min(size.x, size.y);
    for (engine::GameObject* panel : {gui->ObjectivePanel.get(), gui->pausedPanel.get(),
                                      gui->failedPanel.get(), gui->successPanel.get()}) {
      ASSERT_NE(panel, nullptr);
      SCOPED_TRACE(panel->name());
      // Exactly one panel is left on, so the texts and rectangles measured below are those of a
      // panel shown alone.
      for (engine::GameObject* other : {gui->ObjectivePanel.get(), gui->pausedPanel.get(),
                                        gui->failedPanel.get(), gui->successPanel.get()}) {
        other->setActive(other == panel);
      }
      // Both banners, whichever the panel's own placement asks for.
      VantrelAdsManager::Instance->ShowSmallAdBanner();
      VantrelAdsManager::Instance->ShowLargeAdBanner();
      // Every line the panel can show, at its longest.
      if (panel == gui->failedPanel.get()) {
        gui->failReasonText->setText("AN ANIMAL CROSSED THE ROUTE");
        gui->failStatsText->setText("KILLS 0/5   SHOTS 24   HITS 11");
      }
      if (panel == gui->successPanel.get()) {
        // The success panel's inner part and its photo button are switched on by hand, as
        // `shownTextSizes` would otherwise skip their texts.
        engine::Transform* shown = panel->transform()->find("AnimPanel");
        ASSERT_NE(shown, nullptr);
        shown->gameObject()->setActive(true);
        shown->find("PHOTOButton")->gameObject()->setActive(true);
      }
      engine_->runFrames(60);
      // Requires both rectangles before the overlap loop, which would pass without checking
      // anything on an empty list.
      ASSERT_EQ(engine::AdServices::bannerRects().size(), 2u) << "both banners show";
      const engine::Rect rect = panel->getComponent<engine::RectTransform>()->screenRect();
      EXPECT_GE(rect.x, 0.0f);
      EXPECT_GE(rect.y, 0.0f);
      EXPECT_LE(rect.x + rect.width, size.x);
      EXPECT_LE(rect.y + rect.height, size.y);
      for (const engine::Rect& banner : engine::AdServices::bannerRects()) {
        EXPECT_FALSE(overlaps(rect, banner)) << "a banner covers the panel";
      }
      for (const auto& [text, pixels] : shownTextSizes(*panel, size)) {
        EXPECT_GE(pixels, smallest) << "\"" << text << "\" is too small to read";
      }
      if (panel == gui->ObjectivePanel.get()) {
        EXPECT_EQ(engine_->find("ThermalButton"), nullptr) << "a control shows beside the briefing";
      }
    }
  }
  engine::Network::setOverride(std::nullopt);
}

// The read-out is hidden in two ways. At slider value 0 only the text component stops showing, so
// the pointer held here still serves for the check; with the scope lowered, the object itself is
// no longer found.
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
  // The object is found even during the briefing; it is the text component that is not showing,
  // which is why the checks ask `hint` and not the object.
  ASSERT_NE(hintObject, nullptr);
  auto* hint = hintObject->getComponent<engine::Text>();
  EXPECT_FALSE(hint->isActiveAndEnabled()) << "the briefing is up: no hint through it";
  tap("OkButton");
  EXPECT_TRUE(hint->isActiveAndEnabled());
  const engine::Rect rect = rectOf("Hint");
  const engine::vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  EXPECT_FALSE(rect.contains(centre)) << "the hint covers the crosshair";

  // The drag starts away from the middle of the screen and covers 60 pixels sideways.
  const engine::vec2 start{centre.x - 200.0f, centre.y + 100.0f};
  input_->push(engine::InputEvent::pointerDown(start));
  engine_->runFrame();
  // Press, move and release fall in separate frames, unlike in `tap`, so the pointer is seen held
  // down while it travels.
  input_->push(engine::InputEvent::pointerMove(start + engine::vec2{60.0f, 0.0f}));
  engine_->runFrame();
  input_->push(engine::InputEvent::pointerUp(start + engine::vec2{60.0f, 0.0f}));
  engine_->runFrames(3);
  EXPECT_FALSE(hint->isActiveAndEnabled()) << "the player has learned to drag";
}

}  // namespace
}  // namespace game
