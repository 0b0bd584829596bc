#pragma once

#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/sequence.h"

namespace game {

// Class representing the start scene: on the very first start it asks the player to accept
// the privacy policy; once accepted (then, or on any later start) it shows the splash for
// 5 s of game time and goes on to the menu scene (build index 1). The answer is stored
// under "PrivacyAccepted" at once.
class Ads_Loading : public engine::Behaviour {
  ENGINE_COMPONENT(Ads_Loading)

  // Seconds the splash stays before the menu loads.
  static constexpr double kSplashSeconds = 5.0;

  // The splash picture.
  engine::Ref<engine::GameObject> Splash;
  // The consent request, shown while no acceptance is stored.
  engine::Ref<engine::GameObject> Consent1;
  // The panel shown with the splash right after acceptance.
  engine::Ref<engine::GameObject> Consent2;
  // The privacy-policy page (configuration).
  std::string privacyPolicyUrl;

  // The accept button: stores 1 and shows the splash with the thank-you panel.
  void Accept();
  // The decline button: stores 0 and asks again.
  void NotAccepted();
  // The continue button: splash alone, then the menu after 5 s.
  void NextScene();
  // Opens the privacy-policy page.
  void PrivacyPolicy();

 protected:
  void onStart() override;

 private:
  engine::Sequence GoNext();
};

}  // namespace game
