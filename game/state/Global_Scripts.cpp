#include "state/Global_Scripts.h"

#include "core/statics.h"

namespace game {

int Global_Scripts::CurrLevelIndex = 2;
int Global_Scripts::LastPlayed = -1;
bool Global_Scripts::GameStarted = false;
bool Global_Scripts::timeOver = false;

namespace {

// Lives in this file so that any use of the fields links the reset in too.
const engine::StaticReset reset{[] {
  Global_Scripts::CurrLevelIndex = 2;
  Global_Scripts::LastPlayed = -1;
  Global_Scripts::GameStarted = false;
  Global_Scripts::timeOver = false;
}};

}  // namespace

}  // namespace game
