#pragma once

#include "core/component.h"
#include "core/ref.h"

namespace engine {
class GameObject;
}

namespace game {

// What a panel asks of the ad manager when it is shown or hidden.
enum class AdsStates {
  None,
  SmallBanner,
  MediumRectangle,
  OnlyInstantitial,
  instentitial_Talvo,
  HideBanner,
  InstantitialWithMediunRect,
  HideMediumRect,
  HideSmallBanner,
};

// Class representing an advertisement placement on a panel: when the panel is shown it asks
// the ad manager for what `_AdsState` names, and when it is hidden for what `ForDisable`
// names, skipping both while there is no manager. Its buttons hide banners or ask for an
// interstitial.
class ShowAdsScript : public engine::Behaviour {
  ENGINE_COMPONENT(ShowAdsScript)

  bool ShowAds = false;
  AdsStates _AdsState = AdsStates::None;
  bool UseDisable = false;
  AdsStates ForDisable = AdsStates::None;
  // Shown whenever the panel is.
  engine::Ref<engine::GameObject> Loading;

  // Placeholders a scene binds buttons to; banners are shown by the panels themselves.
  void ShowSmallBanner() {}
  void ShowMediumBanner() {}
  void HideSmallBanner();
  void HideMediumBanner();
  // An interstitial, or none: never a video.
  void ShowInterstitial();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Does what `state` asks on showing (true) or hiding (false) the panel.
  static void act(AdsStates state, bool enabling);
};

}  // namespace game
