#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "core/transform.h"

namespace engine {
class Camera;
class CharacterController;
}  // namespace engine

namespace game {

// Class representing the first-person view controller of the player rig. The free-look
// rigs turn the view; this controller shapes it: it scales the look drag by the rifle's
// sensitivity multipliers, adds a slow scope sway while `Noise` is on (smaller the harder
// the breath is held), kicks the view up by `stunY` degrees on a shot and lets it settle
// within about 0.3 s, rolls the view by `localCameraRotationOffset` and eases that back to
// zero, and shows or hides the weapon-view camera for the scope. The rifle writes its
// fields and reads the last look change for the weapon's sway.
class FPSController : public engine::Behaviour {
  ENGINE_COMPONENT(FPSController)

  // The live view controller; set when it is created.
  static inline engine::Ref<FPSController> instance;

  // The camera that draws the weapon model over the world.
  engine::Ref<engine::Camera> GunView;
  // The view the kick, sway and roll are applied to (the player's view camera).
  engine::Ref<engine::Transform> CameraView;
  // The character mover whose velocity drives the weapon bob.
  engine::Ref<engine::CharacterController> motor;

  // Look sensitivity multipliers, written by the rifle every frame.
  float sensitivityXMult = 1.0f;
  float sensitivityYMult = 1.0f;
  // Scope sway on.
  bool Noise = false;
  // Recoil kick in degrees; eases back to 0.
  float stunY = 0.0f;
  // Roll offset of the view in degrees (x, y, z); eases back to zero.
  engine::vec3 localCameraRotationOffset{0.0f};
  // Breath-hold target: 0 breathing, higher holds the scope steadier.
  float breathHolderValtarget = 0.0f;
  // Sway amplitude in degrees while breathing freely, and its period in seconds.
  float NoiseAmount = 0.35f;
  float NoisePeriod = 4.0f;

  // The last look change in degrees (x pitch, y yaw) and the drag direction (x, y in -1..1).
  engine::vec2 rotationDif{0.0f};
  engine::vec3 direction{0.0f};

  // Shows (true) or hides the weapon view; hiding waits 0.3 s, then gunViewZoom.
  void HideGun(bool visible);
  // Switches the weapon-view camera off and shows the scope overlay if the rifle is zoomed.
  void gunViewZoom();
  // The drag of this frame ("Mouse X", "Mouse Y") times the sensitivity multipliers.
  engine::vec2 lookInput() const;
  // The mover's velocity in metres per second (zero without a mover).
  engine::vec3 moverVelocity() const { return velocity_; }
  // The view's current kick, sway and roll on top of its look direction, in degrees.
  engine::vec3 viewOffset() const { return appliedEuler_; }

 protected:
  void onCreate() override;
  void update() override;
  void lateUpdate() override;

 private:
  void trackMover();
  void applyViewOffset();

  // The kick eases back at this rate per real second (about 1% left after 0.3 s).
  static constexpr float kSettleRate = 15.0f;

  engine::vec3 velocity_{0.0f};
  engine::vec3 lastMoverPosition_{0.0f};
  bool moverTracked_ = false;
  float breathHold_ = 0.0f;
  double swayClock_ = 0.0;
  engine::vec3 appliedEuler_{0.0f};
  engine::quat applied_{1.0f, 0.0f, 0.0f, 0.0f};
  engine::quat leftRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool offsetApplied_ = false;
};

}  // namespace game
