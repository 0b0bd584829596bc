/*
 * Takes a player without a stored acceptance through the consent panels before the menu loads. Any
 * nonzero PrivacyAccepted skips them and goes straight to GoNext. Accept stores the answer but
 * loads nothing; NextScene starts GoNext from there.
 */
#include "menus/Ads_Loading.h"

#include "core/engine.h"
#include "menus/MenuActions.h"
#include "prefs/prefs.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"

namespace game {

void Ads_Loading::onStart() {
  if (engine::Prefs::getInt(PrefKeys::PrivacyAccepted) != 0) {
    startSequence(GoNext());
    return;
  }
  // Consent2 belongs to the step after acceptance, so it is hidden before the request appears.
  MenuActions::setActive(Consent2, false);
  MenuActions::setActive(Consent1, true);
}

void Ads_Loading::Accept() {
  engine::Prefs::setInt(PrefKeys::PrivacyAccepted, 1);
  MenuActions::setActive(Splash, true);
  MenuActions::setActive(Consent1, false);
  MenuActions::setActive(Consent2, true);
}

void Ads_Loading::NotAccepted() {
  engine::Prefs::setInt(PrefKeys::PrivacyAccepted, 0);
  MenuActions::setActive(Consent1, true);
  MenuActions::setActive(Consent2, false);
}

void Ads_Loading::NextScene() {
  startSequence(GoNext());
}

void Ads_Loading::PrivacyPolicy() {
  MenuActions::openLink(privacyPolicyUrl);
}

engine::Sequence Ads_Loading::GoNext() {
  // Both panels are hidden here, whichever path started the sequence.
  MenuActions::setActive(Splash, true);
  MenuActions::setActive(Consent1, false);
  MenuActions::setActive(Consent2, false);
  co_await engine::waitSeconds(kSplashSeconds);
  engine::Engine::current().scenes().load(SceneList::kMainMenu);
}

}  // namespace game
