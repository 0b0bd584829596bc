/*
 * Builds the advertising objects of a scene: the manager filled from AdsConfig, the placement that
 * ties a panel to ad states, and the cross-promotion banner. The three functions are independent
 * of each other; each attaches its component and returns what it made for the caller to place or
 * adjust.
 */
#include "scenes/AdsBuilder.h"

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "ads/AdsConfig.h"
#include "ads/VantrelAdsManager.h"
#include "ads/ad_banner_switch.h"
#include "scenes/MenuStyle.h"
#include "scenes/UiBuilder.h"

namespace game {

engine::GameObject* AdsBuilder::manager(engine::Engine& engine) {
  const AdsConfig& config = AdsConfig::get();
  engine::AdServices::of(engine);
  // The house network is optional: without one the creatives are not handed over and the manager
  // is built all the same.
  if (engine::HouseAds* house = engine::AdServices::house()) {
    house->setCreatives(config.creatives);
  }
  // Called before the manager component exists, so nothing the component does on creation can come
  // ahead of it.
  VantrelAdsManager::HoldInterstitialsOnFirstStart();
  engine::GameObject* object = engine.createObject("VantrelAdsManager");
  auto* manager = object->addComponent<VantrelAdsManager>();
  manager->appId = config.appId;
  manager->bannerUnitId = config.bannerUnitId;
  manager->interstitialUnitId = config.interstitialUnitId;
  manager->secondNetworkGameId = config.secondNetworkGameId;
  manager->UseTestAds = config.UseTestAds;
  return object;
}

ShowAdsScript* AdsBuilder::placement(engine::GameObject* panel, AdsStates onShow,
                                     AdsStates onHide) {
  auto* placement = panel->addComponent<ShowAdsScript>();
  placement->ShowAds = true;
  placement->_AdsState = onShow;
  // Passing AdsStates::None as onHide turns the hide reaction off; any other state turns it on and
  // is stored in ForDisable.
  placement->UseDisable = onHide != AdsStates::None;
  placement->ForDisable = onHide;
  return placement;
}

engine::GameObject* AdsBuilder::crossPromotion(UiBuilder& ui, engine::GameObject* canvas) {
  engine::Button* banner = ui.button("CrossPromotion", canvas, {1.0f, 0.5f}, {-150, 0}, {240, 130},
                                     "", MenuStyle::kPanel);
  engine::GameObject* object = banner->gameObject();
  ui.text("Tag", object, UiBuilder::kTopLeft, {30, -16}, {48, 28}, "AD", 24,
          engine::TextAlignment::MiddleCenter, MenuStyle::kGold);
  ui.text("Title", object, UiBuilder::kCenter, {0, 4}, {220, 40}, "MORE HUNTS", 28,
          engine::TextAlignment::MiddleCenter, MenuStyle::kGold);
  ui.text("Body", object, UiBuilder::kCenter, {0, -36}, {220, 36}, "from the makers", 24,
          engine::TextAlignment::MiddleCenter, MenuStyle::kPale);
  auto* link = object->addComponent<ad_banner_switch>();
  // The address is captured by value while the banner is built, so the listener does not read the
  // config again on a click.
  banner->onClick.addListener(*link, [url = AdsConfig::get().crossPromotionUrl](
                                         ad_banner_switch& target) { target.read_strings(url); });
  // The banner is handed back inactive and stays hidden until other code activates it.
  object->setActive(false);
  return object;
}

}  // namespace game
