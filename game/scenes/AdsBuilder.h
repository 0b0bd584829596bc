#pragma once

#include "ads/ShowAdsScript.h"
#include "core/engine.h"

namespace game {

class UiBuilder;

// Class that puts the advertising pieces into scenes: the ad manager of the start scene,
// configured from data/ads.json, and the placements on panels.
class AdsBuilder {
 public:
  AdsBuilder() = delete;

  // The ad manager's object; the house network serves the configured advertisements.
  static engine::GameObject* manager(engine::Engine& engine);
  // A placement on `panel` asking for `onShow` when the panel is shown and, unless it is
  // None, `onHide` when it is hidden.
  static ShowAdsScript* placement(engine::GameObject* panel, AdsStates onShow,
                                  AdsStates onHide = AdsStates::None);
  // The cross-promotion banner of the configured address, at the right of `canvas`, hidden
  // until an icon switch shows it.
  static engine::GameObject* crossPromotion(UiBuilder& ui, engine::GameObject* canvas);
};

}  // namespace game
