#pragma once

#include "core/component.h"

namespace game {

// Class representing the process-wide advertising manager. For now it only holds the flag
// that says the analytics service has started; every analytics event of the game waits for
// it and is dropped while it is down. Banners, interstitials, video and the start of the
// analytics service come later.
class VantrelAdsManager : public engine::Behaviour {
  ENGINE_COMPONENT(VantrelAdsManager)

  // Raised once the analytics service has started; false at process start.
  static bool AnalyticsReady;
};

}  // namespace game
