/*
 * Maps the device's memory to a tier at start, applies its quality level and stores the rest as
 * preferences.
 */
#include "menus/SystemCompatability.h"

#include "core/log.h"
#include "prefs/prefs.h"
#include "render/quality_settings.h"
#include "services/system_info.h"
#include "state/PrefKeys.h"

namespace game {

// The bounds are inclusive and tested in rising order, so 3000 MB fails the first two and takes
// {1, 2, 1}.
SystemCompatability::Tier SystemCompatability::tierFor(int memoryMb) {
  if (memoryMb <= 1500) return {0, 1, 0};
  if (memoryMb <= 2000) return {0, 1, 1};
  if (memoryMb <= 3600) return {1, 2, 1};
  if (memoryMb <= 5600) return {2, 3, 1};
  return {3, 4, 1};
}

void SystemCompatability::onStart() {
  BestGraphics();
}

void SystemCompatability::BestGraphics() {
  const int memory = engine::SystemInfo::systemMemorySize();
  // Nothing here writes Settings, so the tier is applied again at each start while it stays 0.
  if (engine::Prefs::getInt(PrefKeys::Settings) != 0) return;
  const Tier tier = tierFor(memory);
  engine::QualitySettings::setQualityLevel(tier.qualityLevel, true);
  engine::Prefs::setInt(PrefKeys::Graphics, tier.graphics);
  engine::Prefs::setInt(PrefKeys::TalvoAds, tier.talvoAds);
  engine::Log::info("graphics: {} MB of memory, quality level {}", memory, tier.qualityLevel);
}

}  // namespace game
