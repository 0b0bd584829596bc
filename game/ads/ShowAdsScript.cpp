/*
 * Translates a panel's showing and hiding, and its button presses, into calls on the shared ad
 * manager. The two lifecycle methods pass their configured state to act(), which holds the whole
 * mapping; the button methods call the manager directly. Without a live manager, nothing is asked
 * for.
 */
#include "ads/ShowAdsScript.h"

#include "ads/VantrelAdsManager.h"
#include "core/game_object.h"
#include "core/log.h"

namespace game {

void ShowAdsScript::HideSmallBanner() {
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) ads->HideSmallAdBanner();
}

void ShowAdsScript::HideMediumBanner() {
  // The medium banner here is the manager's large one, the medium rectangle.
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) ads->HideLargeAdBanner();
}

void ShowAdsScript::ShowInterstitial() {
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) {
    // With the second argument true the manager's video branch is closed, so an unavailable
    // interstitial leads to nothing.
    ads->ShowInterstitialOrVideo(true, true);
  }
}

void ShowAdsScript::onEnable() {
  if (ShowAds && VantrelAdsManager::Instance) act(_AdsState, true);
  if (engine::GameObject* loading = Loading.get()) loading->setActive(true);
}

void ShowAdsScript::onDisable() {
  if (UseDisable && VantrelAdsManager::Instance) act(ForDisable, false);
}

// Dereferences the manager unchecked, so callers test Instance first. States that show one banner
// hide the other beforehand, so the two are not left up together.
void ShowAdsScript::act(AdsStates state, bool enabling) {
  VantrelAdsManager& ads = *VantrelAdsManager::Instance;
  switch (state) {
    case AdsStates::None:
      engine::Log::info("No Ads Show On Enable");
      break;
    case AdsStates::SmallBanner:
      ads.HideLargeAdBanner();
      ads.ShowSmallAdBanner();
      break;
    case AdsStates::MediumRectangle:
      ads.HideSmallAdBanner();
      ads.ShowLargeAdBanner();
      break;
    case AdsStates::OnlyInstantitial:
      ads.ShowInterstitial();
      break;
    case AdsStates::instentitial_Talvo:
      ads.HideSmallAdBanner();
      ads.ShowLargeAdBanner();
      // Passing (true, false) skips the interstitial and leaves only the video, if one is ready
      // and allowed.
      ads.ShowInterstitialOrVideo(true, false);
      break;
    case AdsStates::HideBanner:
      ads.HideSmallAdBanner();
      ads.HideLargeAdBanner();
      break;
    case AdsStates::InstantitialWithMediunRect:
      ads.HideSmallAdBanner();
      ads.ShowLargeAdBanner();
      ads.ShowInterstitial();
      break;
    case AdsStates::HideMediumRect:
      // Acts only on hiding: chosen as the showing state, it does nothing.
      if (!enabling) ads.HideLargeAdBanner();
      break;
    case AdsStates::HideSmallBanner:
      if (!enabling) ads.HideSmallAdBanner();
      break;
  }
}

}  // namespace game
