#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/transform.h"

namespace game {

// Class representing the hit points of a huntable animal, on the animal's root. Its job is
// to take the damage of the rifle's hit zones, and when the hit points run out to count the
// kill once in `KilledAnimal`, ask the interface whether the level is won, swap the animal
// for a dead body posed exactly like it and report the kill's score to the score display.
// The death index ("suffix") picks the dead body and weights the score: 2 for vital hits,
// 0 for body hits. A hit that leaves the animal standing makes it flinch.
class DamageManager final : public engine::Behaviour {
  ENGINE_COMPONENT(DamageManager)

  // Animals killed in the current attempt; the navigation buttons reset it.
  static inline std::int32_t KilledAnimal = 0;

  // Dead-body templates; the death index selects one.
  std::vector<engine::Ref<engine::GameObject>> deadbody;
  std::int32_t hp = 100;
  // Shot distance of the latest accepted hit, in metres.
  float distancedamage = 0.0f;
  // The kill has been counted.
  bool isDead = false;

  // Takes `damage` from a hit that brings no death index; the death follows in the next
  // per-frame step with a random dead body. Ignored once the hit points are gone.
  void ApplyDamage(std::int32_t damage, engine::vec3 velosity, float distance);
  // Takes `damage` from a hit zone; a hit that empties the hit points kills at once with
  // dead body `suffix`. Ignored once the hit points are gone.
  void ApplyDamage(std::int32_t damage, engine::vec3 velosity, float distance, std::int32_t suffix);
  // Plays the flinch of a hit that leaves the animal standing: the animator's "Hit"
  // trigger when an animator runs the model, otherwise the clip player's "Flinch" once over
  // what it plays. Only the pose changes.
  void Flinch();
  // Counts the kill (once), swaps in dead body `suffix` when there is one, reports the kill.
  void Dead(std::int32_t suffix);
  // Reports the kill's distance to the scene's score display, if it has one; the score it
  // shows is the attempt's coins, whatever the death index.
  void AfterDead(std::int32_t suffix);
  // Poses `dst` and every part below it like the part of `src` with the same name.
  void CopyTransformsRecurse(engine::Transform* src, engine::Transform* dst);

 protected:
  void onStart() override;
  void update() override;
};

}  // namespace game
