#pragma once

#include "core/engine.h"

namespace engine {
class DragArea;
class Slider;
class Text;
}  // namespace engine

namespace game {

class CurveSlider;
class FreeLookCam;

// The pieces addAimRig puts into the play scene, for the builder to wire to the rifle.
struct AimRigParts {
  // The look-around rig on the player: a sideways drag turns the player, an up-and-down drag tilts
  // the pivot.
  FreeLookCam* look = nullptr;
  // The tilting object between the player and its view camera.
  engine::Transform* pivot = nullptr;
  // The area over the whole screen, under the buttons, that a finger drags to look around.
  engine::DragArea* dragArea = nullptr;
  // The zoom slider (whole steps from 0); the weapon handler sets its range to the rifle's zoom
  // steps, and the rifle's slider operation listens to it.
  engine::Slider* zoomSlider = nullptr;
  // The curved gauge beside the slider, showing the zoom as a share of the slider's range.
  CurveSlider* zoomGauge = nullptr;
  // The zoom read-out ("10X") above the slider, shown only while the scope is up and zoomed in.
  engine::Text* zoomReadout = nullptr;
};

// Adds touch aiming to the play scene: a pivot between `player` and its child "MainCamera" (the
// camera moves onto the pivot, at the same place), the two-axis look rig on the player starting
// from the player's yaw, a full-screen drag area on its own canvas drawn above the HUD and below
// `controlsCanvas`, and the zoom slider with its gauge on `controlsCanvas`. Call it inside the
// scene build, after the player, the HUD and the controls canvas exist. Without a "MainCamera"
// below the player it logs an error and adds nothing.
AimRigParts addAimRig(engine::Engine& engine, engine::GameObject& player,
                      engine::GameObject& controlsCanvas);

}  // namespace game
