#pragma once

#include "core/component.h"

namespace game {

// Class representing the automatic graphics choice of the first scene: before its first
// frame it picks the quality level from the device's memory, so that weak phones draw at
// the lowest level and strong ones at the highest, stores the tier under "Graphics" and
// allows video advertisements ("TalvoAds") on all but the weakest phones. A nonzero
// "Settings" means the quality was chosen otherwise, and nothing is changed.
class SystemCompatability : public engine::Behaviour {
  ENGINE_COMPONENT(SystemCompatability)

  // What one memory size gives.
  struct Tier {
    int qualityLevel;
    int graphics;
    int talvoAds;
  };
  // The tier of a memory size in megabytes. 2000, 3600 and 5600 MB sit between the
  // tiers and join the one below them.
  static Tier tierFor(int memoryMb);

  // Applies the tier of the device's memory unless "Settings" is set.
  void BestGraphics();

 protected:
  void onStart() override;
};

}  // namespace game
