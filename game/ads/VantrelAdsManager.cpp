#include "ads/VantrelAdsManager.h"

#include "core/statics.h"

namespace game {

bool VantrelAdsManager::AnalyticsReady = false;

namespace {

// Lives in this file so that any use of the flag links the reset in too.
const engine::StaticReset reset{[] { VantrelAdsManager::AnalyticsReady = false; }};

}  // namespace

}  // namespace game
