#pragma once

#include <vector>

#include "core/component.h"
#include "core/ref.h"
#include "core/transform.h"

namespace engine {
class Camera;
class Slider;
}  // namespace engine

namespace game {

class Gun;

// Class representing the weapon handler above the rifles of the player rig. Its job is to
// keep the list of rifles, make one of them current and pass the on-screen controls (fire,
// zoom, zoom toggle, reload, zoom step, aim offset, breath hold) to it. Every control does
// nothing while there is no current rifle.
class GunHanddle : public engine::Behaviour {
  ENGINE_COMPONENT(GunHanddle)

  // The player's view camera, handed to every rifle.
  engine::Ref<engine::Camera> FPScamera;
  // The rifles it switches between; filled from its own object and below when empty.
  std::vector<engine::Ref<Gun>> Guns;
  int GunIndex = 0;
  engine::Ref<Gun> CurrentGun;
  // The zoom slider; its range follows the current rifle's zoom steps.
  engine::Ref<engine::Slider> mainSlider;

  // Fire button.
  void Shoot();
  // Scope button.
  void Zoom();
  // Zoom-step button: one step up, past the last the scope goes down.
  void ZoomToggle();
  // Reload button.
  void Reload();
  // Zoom step up (delta > 0) or down.
  void ZoomAdjust(int delta);
  // Moves the aim offset.
  void OffsetAdjust(engine::vec2 delta);
  // Holds the breath: a higher value steadies the scope more; 0 breathes again.
  void HoldBreath(int noiseMult);
  // Makes rifle `index` current (all rifles are put away first).
  void SwitchGun(int index);
  // The next rifle, or the first after the last.
  void SwitchGun();

 protected:
  void onStart() override;
};

}  // namespace game
