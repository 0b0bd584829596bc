#include "level/Game_Handler.h"

#include "core/statics.h"

namespace game {

bool Game_Handler::Snow = false;

namespace {

// Lives in this file so that any use of the flag links the reset in too.
const engine::StaticReset reset{[] { Game_Handler::Snow = false; }};

}  // namespace

}  // namespace game
