/*
 * Fills the level once at creation, then walks the spawned animals in list order to limit how many
 * can turn.
 */
#include "scenes/PlaySceneStart.h"

#include "core/engine.h"
#include "level/LevelsHandler.h"
#include "level/MissionHandler.h"
#include "wildlife/ChangeAi.h"

namespace game {

void PlaySceneStart::onCreate() {
  LevelsHandler* levels = getComponent<LevelsHandler>();
  if (!levels) return;
  // A mission layout's own spawner populates it instead.
  if (gameObject()->engine().findObjectOfType<MissionHandler>(true)) return;
  levels->AssignedTarget_RandomPostion(0);
  levels->Target_Instantiater();
  int left = predators;
  for (const engine::Ref<engine::GameObject>& animal : levels->Animals) {
    ChangeAi* turn = animal ? animal->getComponent<ChangeAi>() : nullptr;
    // Animals without ChangeAi use up no place: with predators at 1, a list of plain, turning,
    // turning keeps the second enabled and disables the third.
    if (!turn) continue;
    if (left > 0) {
      --left;
    } else {
      turn->setEnabled(false);
    }
  }
}

}  // namespace game
