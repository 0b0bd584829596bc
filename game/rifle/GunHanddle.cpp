/*
 * Routes the on-screen controls to one current rifle and decides which rifle that is. At start the
 * list is gathered from the object tree if nobody filled it, each rifle receives the view camera
 * and that camera's field of view at that moment, and rifle 0 is made current. The controls then
 * go through the same current reference.
 */
#include "rifle/GunHanddle.h"

#include <algorithm>

#include "render/camera.h"
#include "rifle/FPSController.h"
#include "rifle/Gun.h"
#include "ui/slider.h"

namespace game {

void GunHanddle::onStart() {
  if (Guns.empty()) {
    for (Gun* rifle : gameObject()->getComponentsInChildren<Gun>()) Guns.emplace_back(rifle);
  }
  for (const engine::Ref<Gun>& rifle : Guns) {
    if (!rifle) continue;
    rifle->NormalCamera = FPScamera;
    if (FPScamera) rifle->fovTemp = FPScamera->fieldOfView();
  }
  SwitchGun(0);
}

void GunHanddle::Shoot() {
  if (Gun* rifle = CurrentGun.get()) rifle->Shoot();
}

void GunHanddle::Zoom() {
  if (Gun* rifle = CurrentGun.get()) rifle->Zoom();
}

void GunHanddle::ZoomToggle() {
  if (Gun* rifle = CurrentGun.get()) rifle->ZoomToggle();
}

void GunHanddle::Reload() {
  if (Gun* rifle = CurrentGun.get()) rifle->Reload();
}

void GunHanddle::ZoomAdjust(int delta) {
  if (Gun* rifle = CurrentGun.get()) rifle->ZoomDelta(delta);
}

void GunHanddle::OffsetAdjust(engine::vec2 delta) {
  if (Gun* rifle = CurrentGun.get()) rifle->OffsetAdjust(delta);
}

void GunHanddle::HoldBreath(int noiseMult) {
  Gun* rifle = CurrentGun.get();
  if (!rifle || !rifle->FPSmotor) return;
  rifle->FPSmotor->breathHolderValtarget = float(noiseMult);
}

void GunHanddle::SwitchGun(int index) {
  // While the view camera is disabled the whole switch is refused and the current rifle stays;
  // with no camera set it goes ahead.
  if (FPScamera && !FPScamera->enabled()) return;
  for (const engine::Ref<Gun>& rifle : Guns) {
    if (rifle) rifle->SetActive(false);
  }
  if (index >= 0 && std::size_t(index) < Guns.size() && Guns[std::size_t(index)]) {
    GunIndex = index;
    CurrentGun = Guns[std::size_t(index)];
    CurrentGun->SetActive(true);
  }
  Gun* current = CurrentGun.get();
  // The top slider value is the last step's index: five zoom steps give 4.
  if (current && mainSlider) {
    // A rifle without zoom steps still leaves the slider a valid range.
    mainSlider->setMaxValue(float(std::max<int>(0, int(current->ZoomFOVLists.size()) - 1)));
  }
}

void GunHanddle::SwitchGun() {
  const int next = GunIndex + 1;
  // With three rifles, index 2 gives 3, which is past the end, so rifle 0 follows.
  SwitchGun(std::size_t(next) < Guns.size() ? next : 0);
}

}  // namespace game
