#pragma once

#include <string_view>

#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/message.h"
#include "core/ref.h"
#include "ui/image.h"

namespace game {

// Class representing a float health pool with an on-screen health bar, on the player rig
// and on anything else the attacking animals or bullets may hurt. Its job is to take the
// damage, keep the bar in step and, at no health left, swap the object for its death object
// and tell the game: the player's death fails the level (once), an enemy's death goes to the
// objective tracker. Every bullet strike's "ApplyDamage" message reaches it too.
class DamageCharacter final : public engine::Behaviour {
  ENGINE_COMPONENT(DamageCharacter)

  float TotalHealth = 100.0f;
  // Remaining health; full before the first frame.
  float currentHealth = 100.0f;
  // Optional template that replaces the object at death.
  engine::Ref<engine::GameObject> DeathObject;
  // The health bar; its parent object is the bar's frame, shown while damaged.
  engine::Ref<engine::Image> HealthBar;
  engine::AudioClipPtr hitsound;
  engine::AudioClipPtr deadSound;
  // Plays both clips.
  engine::Ref<engine::AudioSource> audioSource;
  // The player's death has been handled; later hits no longer fail the level.
  bool PlayerDied = false;

  // Takes `damageReceived` health from an attack or a bullet strike.
  void ApplyDamage(float damageReceived);
  // Takes health like ApplyDamage, with the hit sound for everyone and a "Hit" trigger for
  // lions.
  void Damage(float damageReceived);
  // Hides the bar, swaps in the death object and reports the death.
  void Death();

 protected:
  void onStart() override;
  void onMessage(std::string_view name, const engine::MessageArg& arg) override;

 private:
  // The part both damage operations share once the hit sound is decided.
  void loseHealth(float damageReceived);
  // The health bar's frame, or nullptr.
  engine::GameObject* barFrame() const;
};

}  // namespace game
