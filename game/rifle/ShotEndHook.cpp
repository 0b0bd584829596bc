#include "rifle/ShotEndHook.h"

#include "actioncam/action_bullet.h"
#include "core/statics.h"
#include "rifle/Gun.h"
#include "rifle/follow.h"

namespace game {

namespace {

int handle = 0;

// The kit's listener list is cleared by the same reset, so the hook goes with it.
const engine::StaticReset reset{[] { handle = 0; }};

}  // namespace

void ShotEndHook::install() {
  if (handle != 0) return;
  handle = engine::ActionBullet::addDestroyListener([](engine::ActionBullet&) {
    if (Gun* rifle = Gun::instance.get()) rifle->CamReset();
    follow::followChk = false;
  });
}

bool ShotEndHook::installed() {
  return handle != 0;
}

}  // namespace game
