#include "scenes/PlaySceneStart.h"

#include "core/engine.h"
#include "level/LevelsHandler.h"
#include "level/MissionHandler.h"

namespace game {

void PlaySceneStart::onCreate() {
  LevelsHandler* levels = getComponent<LevelsHandler>();
  if (!levels) return;
  // A mission layout's own spawner populates it instead.
  if (gameObject()->engine().findObjectOfType<MissionHandler>(true)) return;
  levels->AssignedTarget_RandomPostion(0);
  levels->Target_Instantiater();
}

}  // namespace game
