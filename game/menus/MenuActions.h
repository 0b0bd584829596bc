#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_object.h"
#include "core/ref.h"
#include "ui/text.h"

namespace game {

// Class gathering the small acts every menu screen shares: showing and hiding optional
// panels, writing optional labels, the click sound, analytics events that wait for the
// analytics service, links to web pages, the ad manager's calls, and coin sums that stop
// at the 32-bit limit.
class MenuActions {
 public:
  MenuActions() = delete;

  // Shows or hides the object when it is set.
  static void setActive(const engine::Ref<engine::GameObject>& object, bool active);
  // Writes the label when it is set.
  static void setText(const engine::Ref<engine::Text>& label, std::string text);
  // Whether the object is set and active in the hierarchy.
  static bool isShown(const engine::Ref<engine::GameObject>& object);
  // Plays the audio source on the object once, when both are there.
  static void click(const engine::Ref<engine::GameObject>& sound);
  // Logs an analytics event; dropped while the analytics service is not ready.
  static void logEvent(std::string_view name);
  // Opens a web page (logged; a headless run only records it).
  static void openLink(std::string_view url);

  // Whether the ad manager exists.
  static bool hasAdManager();
  // The ad manager's calls, skipped while there is no manager.
  static void showInterstitial();
  static void hideSmallBanner();
  static void hideLargeBanner();
};

}  // namespace game
