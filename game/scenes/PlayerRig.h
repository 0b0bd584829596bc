#pragma once

#include <vector>

#include "core/engine.h"

namespace engine {
class Camera;
class Slider;
}  // namespace engine

namespace game {

class GamePlay_GUI_Handler;
class Gun;
class GunHanddle;
class TimeManager;
class bulletDetector;

// What PlayerRig::buildRifle added, for the scene builder and tests.
struct PlayerRigParts {
  GunHanddle* handler = nullptr;
  // Rifles 0 to 9; only the one stored under "SelectedGun" stays active.
  std::vector<Gun*> rifles;
  engine::Camera* weaponCamera = nullptr;
  engine::Camera* followCamera = nullptr;
  TimeManager* clock = nullptr;
  bulletDetector* detector = nullptr;
};

// Class adding the rifle and the bullet-time camera to the player rig of the play scene:
// the view controller, the weapon camera, the weapon handler with the ten rifles of the
// rifle data (models, bolts, clips, sounds, case, their eight bullet templates each), the
// third-person rifles the bullet-time camera shows, the follow camera with its places, the
// slow-motion clock with the bullet-time holder, the follow preset and the action camera,
// the aim ray on the view camera with its mark and labels, the scope overlay, and the fire,
// reload and scope buttons.
class PlayerRig {
 public:
  PlayerRig() = delete;

  // Call inside the scene build, after the player (with its "MainCamera" below it), the
  // interface, its HUD canvas, the controls canvas and the zoom slider exist. Fills the
  // interface's GunsModel, GunsBolt and DummyGuns. Without a "MainCamera" it logs an error
  // and adds nothing.
  static PlayerRigParts buildRifle(engine::Engine& engine, engine::GameObject& player,
                                   GamePlay_GUI_Handler& gui, engine::GameObject& hudCanvas,
                                   engine::GameObject& controlsCanvas, engine::Slider* zoomSlider);
};

}  // namespace game
