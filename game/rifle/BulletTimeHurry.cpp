#include "rifle/BulletTimeHurry.h"

#include "input/input.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"
#include "state/Global_Scripts.h"

namespace game {

void BulletTimeHurry::update() {
  TimeManager* shown = clock.get();
  // Once a panel is up (the level won, lost or paused) its time scale stays.
  if (!shown || !shown->inBulletTime() || !follow::followChk || !Global_Scripts::GameStarted) {
    armed_ = false;
    return;
  }
  // The tap on FIRE that began this shot is no request to hurry it: only presses from the
  // frame after bullet time began count.
  if (!armed_) {
    armed_ = true;
    return;
  }
  const Gun* rifle = Gun::instance.get();
  if (!rifle || !rifle->bullet) return;
  if (engine::Input::pointerPressedThisFrame(0) || engine::Input::getKeyDown(engine::Key::Space)) {
    shown->Hurry();
  }
}

}  // namespace game
