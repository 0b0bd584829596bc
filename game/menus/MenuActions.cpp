/*
 * Gives the menu screens one place for small acts that tolerate missing pieces: an unset object,
 * label, sound or ad manager makes the call do nothing.
 */
#include "menus/MenuActions.h"

#include <limits>

#include "ads/VantrelAdsManager.h"
#include "analytics/analytics.h"
#include "audio/audio_source.h"
#include "core/log.h"
#include "services/application.h"

namespace game {

void MenuActions::setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->setActive(active);
}

void MenuActions::setText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->setText(std::move(text));
}

bool MenuActions::isShown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

void MenuActions::click(const engine::Ref<engine::GameObject>& sound) {
  if (!sound) return;
  // An object without an audio source stays silent.
  if (auto* source = sound->getComponent<engine::AudioSource>()) source->play();
}

void MenuActions::logEvent(std::string_view name) {
  // Events are dropped here, not queued, so one logged too early is lost.
  if (!VantrelAdsManager::AnalyticsReady) return;
  engine::Analytics::logEvent(name);
}

void MenuActions::openLink(std::string_view url) {
  // Logged first, so the address is on record whatever the open call does.
  engine::Log::info("opening link {}", url);
  engine::Application::openURL(url);
}

bool MenuActions::hasAdManager() {
  return bool(VantrelAdsManager::Instance);
}

void MenuActions::showInterstitial() {
  // The manager is looked up on each call, so callers need no hasAdManager check of their own.
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) ads->ShowInterstitial();
}

void MenuActions::hideSmallBanner() {
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) ads->HideSmallAdBanner();
}

void MenuActions::hideLargeBanner() {
  if (VantrelAdsManager* ads = VantrelAdsManager::Instance.get()) ads->HideLargeAdBanner();
}

}  // namespace game
