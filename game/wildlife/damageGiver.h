#pragma once

#include <cstdint>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"

namespace game {

// Class representing the bite of a charging animal, on its attack collider: when the
// player's collider enters it, the blood overlay shows for a second and the player's
// DamageCharacter loses `DamageHealth`. Anything else that enters is ignored.
class damageGiver final : public engine::Behaviour {
  ENGINE_COMPONENT(damageGiver)

  // Health taken from the player per contact.
  std::int32_t DamageHealth = 10;
  // The blood overlay: the interface's BloodImage, found before the first frame.
  engine::Ref<engine::GameObject> DamageImage;

  // Hides the blood overlay.
  void HideImage();

 protected:
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
