#include "scenes/AdsBuilder.h"

#include "ads/AdsConfig.h"
#include "ads/VantrelAdsManager.h"
#include "ads/ad_services.h"
#include "ads/house_ads.h"

namespace game {

engine::GameObject* AdsBuilder::manager(engine::Engine& engine) {
  const AdsConfig& config = AdsConfig::get();
  engine::AdServices::of(engine);
  if (engine::HouseAds* house = engine::AdServices::house()) {
    house->setCreatives(config.creatives);
  }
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
  placement->UseDisable = onHide != AdsStates::None;
  placement->ForDisable = onHide;
  return placement;
}

}  // namespace game
