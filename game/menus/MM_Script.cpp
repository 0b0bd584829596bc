#include "menus/MM_Script.h"

#include "core/statics.h"

namespace game {

bool MM_Script::NextLevel = false;
bool MM_Script::NextGun = false;
bool MM_Script::isBack = true;

namespace {

// Lives in this file so that any use of the flags links the reset in too.
const engine::StaticReset reset{[] {
  MM_Script::NextLevel = false;
  MM_Script::NextGun = false;
  MM_Script::isBack = true;
}};

}  // namespace

}  // namespace game
