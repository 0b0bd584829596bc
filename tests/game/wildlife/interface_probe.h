#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "core/engine.h"
#include "hud/GamePlay_GUI_Handler.h"

namespace game::testing {

// The play scene's interface, with a kill target for every level, and its analytics events
// switched on so a test can count how often the level was failed ("GP_Fail_<n>").
inline GamePlay_GUI_Handler* addInterface(engine::Engine& engine, std::int32_t killTarget) {
  VantrelAdsManager::AnalyticsReady = true;
  engine::Analytics::of(engine);
  engine::Analytics::setCollectionEnabled(true);
  engine::Engine::BuildScope build(engine);
  engine::GameObject* object = engine.createObject("GameController");
  object->setTag("GameController");
  auto* gui = object->addComponent<GamePlay_GUI_Handler>();
  gui->kills.assign(40, killTarget);
  return gui;
}

// How many recorded analytics events start with `prefix`.
inline int eventCount(std::string_view prefix) {
  const std::vector<std::string>& events = engine::Analytics::events();
  return int(std::count_if(events.begin(), events.end(),
                           [&](const std::string& e) { return e.starts_with(prefix); }));
}

}  // namespace game::testing
