#include "scenes/PlaySceneStart.h"

#include "level/LevelsHandler.h"

namespace game {

void PlaySceneStart::onCreate() {
  LevelsHandler* levels = getComponent<LevelsHandler>();
  if (!levels) return;
  levels->AssignedTarget_RandomPostion(0);
  levels->Target_Instantiater();
}

}  // namespace game
