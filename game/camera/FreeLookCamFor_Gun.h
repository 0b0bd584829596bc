#pragma once

#include "camera/FreeLookRig.h"
#include "core/game_object.h"
#include "core/ref.h"

namespace game {

// Class representing the rifle's look-around rig: a sideways drag ("Mouse X") turns
// `ObjtoRotate` about the vertical axis; the rig itself never turns, and its pivot only
// keeps its tilt within the limits. It also manages the pointer: with `m_LockCursor` it
// locks and hides the pointer when created and again after each release of the primary
// pointer, and it unlocks and shows it when disabled.
class FreeLookCamFor_Gun final : public FreeLookRig {
  ENGINE_COMPONENT(FreeLookCamFor_Gun)

  engine::Ref<engine::GameObject> ObjtoRotate;

 protected:
  void onCreate() override;
  void update() override;
  void onDisable() override;
};

}  // namespace game
