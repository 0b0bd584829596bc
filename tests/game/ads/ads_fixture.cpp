/*
 * Gives each ads test an engine with a preferences folder of its own, a settable network state and
 * helpers that start the ads manager and tap what is on screen. The constructor makes the folder
 * and calls restart(), which a test can call again to begin anew on the same saved files.
 */
#include "ads_fixture.h"

#include <unistd.h>

#include "adnet/ad_services.h"
#include "adnet/house_ad_overlay.h"
#include "core/clock.h"
#include "core/statics.h"
#include "prefs/pref_store.h"
#include "scenes/AdsBuilder.h"
#include "scenes/GameSystems.h"
#include "ui/rect_transform.h"

namespace game::testing {

AdsTest::AdsTest() {
  engine::StaticReset::resetAll();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Process id, suite and test name keep tests that run side by side out of each other's files.
  folder =
      std::filesystem::temp_directory_path() / ("scopehunt-ads-" + std::to_string(::getpid()) +
                                                "-" + info->test_suite_name() + "-" + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  restart();
}

void AdsTest::restart() {
  // The old engine goes first, before the statics are reset and a new one opens the same folder.
  engine.reset();
  engine::StaticReset::resetAll();
  engine = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>());
  engine->addSystem<engine::PrefStore>(folder);
  GameSystems::install(*engine, engine::AudioOutput::Headless);
  input = &engine::InputSystem::of(*engine);
}

AdsTest::~AdsTest() {
  engine.reset();
  engine::Network::setOverride(std::nullopt);
  std::filesystem::remove_all(folder);
}

void AdsTest::setOnline(bool online) {
  engine::Network::setOverride(online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : engine::NetworkReachability::NotReachable);
}

VantrelAdsManager& AdsTest::startManager(bool online, int frames) {
  setOnline(online);
  engine::GameObject* object = nullptr;
  {
    // The inner braces end the build scope before any frame runs.
    engine::Engine::BuildScope scope(*engine);
    object = AdsBuilder::manager(*engine);
  }
  if (!paced) readyAtEveryAsk();
  engine->runFrames(frames);
  return *object->getComponent<VantrelAdsManager>();
}

void AdsTest::readyAtEveryAsk() {
  house().settings.interstitialSpacing = 0.0;
  house().holdInterstitials(false);
}

engine::HouseAds& AdsTest::house() {
  return *engine::AdServices::house();
}

engine::GameObject* AdsTest::closeButton() const {
  engine::GameObject* close = engine->find(engine::HouseAdOverlay::kCloseName);
  return close && close->activeInHierarchy() ? close : nullptr;
}

void AdsTest::tap(engine::GameObject* object) {
  // On null this leaves only tap(); the calling test goes on.
  ASSERT_NE(object, nullptr);
  const engine::Rect rect = object->getComponent<engine::RectTransform>()->screenRect();
  input->push(engine::InputEvent::pointerDown(rect.center()));
  input->push(engine::InputEvent::pointerUp(rect.center()));
  engine->runFrame();
}

void AdsTest::runRealSeconds(double seconds) {
  // Measured on the engine's time, so it stops at the first whole frame that reaches the mark.
  const double until = engine->time().realTime + seconds;
  while (engine->time().realTime < until) engine->runFrame();
}

}  // namespace game::testing
