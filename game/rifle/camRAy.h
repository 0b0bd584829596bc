#pragma once

#include <cstdint>
#include <string_view>

#include "actioncam/action_preset.h"
#include "core/ref.h"
#include "physics/physics_world.h"
#include "state/Layers.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Class representing the aim ray of the scope camera. Its job is to look along the
// crosshair every frame: over an animal it turns the aiming mark green and pulses it, names
// the body zone under the crosshair and shows the distance; over anything else it turns
// the mark red and hides both labels. The rifle reads the mark's colour to decide whether
// a shot may finish the level in bullet time, and the bullet-time sequence reads the
// distance.
class camRAy : public engine::ActionPreset {
  ENGINE_COMPONENT(camRAy)

  // Distance in metres to the last animal under the crosshair.
  static inline float distance = 0.0f;

  // The aiming mark, the distance label and the zone label.
  engine::Ref<engine::Image> simpleAim;
  engine::Ref<engine::Text> showDistance;
  engine::Ref<engine::Text> BodyDetectiontext;

  // What the aim ray looks through: every layer but the rig's, water and the effect, weapon
  // and interface-space layers; and how far it looks.
  static constexpr std::uint32_t kAimMask =
      engine::kAllLayers & ~engine::layerBit(Layers::kIgnoreRays) &
      ~engine::layerBit(Layers::kWater) & ~engine::layerBit(Layers::kEffects) &
      ~engine::layerBit(Layers::kWeapon) & ~engine::layerBit(Layers::kInterfaceSpace);
  static constexpr float kAimLength = 2000.0f;

  // The colours of the mark over an animal and over anything else.
  static constexpr engine::vec4 kOnAnimal{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr engine::vec4 kOffAnimal{1.0f, 0.0f, 0.0f, 1.0f};

  // A receiver lies on a bullet's path: recorded by the base only.
  void FirstDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                     engine::vec3 point) override;

  // The zone label for a collider tag ("Head" reads "HEAD"), or empty for other tags.
  static const char* zoneLabel(std::string_view tag);

 protected:
  // Hands its camera to the water rendering.
  void onStart() override;
  void update() override;

 private:
  void markAnimal(engine::vec3 origin, engine::vec3 forward, engine::GameObject& struck);
  void markNothing();
};

}  // namespace game
