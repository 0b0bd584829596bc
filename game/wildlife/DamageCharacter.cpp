/*
 * Drains a health pool and acts when it runs out. Damage arrives as an "ApplyDamage" message or
 * through a direct call to ApplyDamage or Damage; these differ in sound and animation, then meet
 * in loseHealth, which updates the bar and calls Death at zero or less. Death branches on the
 * object's tag, and only the player's branch sets PlayerDied, the flag that keeps loseHealth from
 * calling it again.
 */
#include "wildlife/DamageCharacter.h"

#include "anim/animator.h"
#include "core/engine.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "wildlife/ObjectiveHandler.h"

namespace game {

void DamageCharacter::onStart() {
  PlayerDied = false;
  currentHealth = TotalHealth;
  if (HealthBar) HealthBar->setFillAmount(currentHealth / TotalHealth);
}

void DamageCharacter::onMessage(std::string_view name, const engine::MessageArg& arg) {
  // Every bullet strike sends its damage upward from the struck collider.
  if (name == "ApplyDamage") ApplyDamage(engine::messageNumber(arg));
}

void DamageCharacter::ApplyDamage(float damageReceived) {
  if (compareTag("Player") && audioSource && hitsound) audioSource->playOneShot(hitsound);
  loseHealth(damageReceived);
}

void DamageCharacter::Damage(float damageReceived) {
  if (audioSource && hitsound) audioSource->playOneShot(hitsound);
  // Matches "Lion" anywhere in the object's name, case-sensitively, so renaming the object can
  // lose the reaction.
  if (name().find("Lion") != std::string::npos) {
    if (auto* animator = getComponentInChildren<engine::Animator>(true))
      animator->setTrigger("Hit");
  }
  loseHealth(damageReceived);
}

// The frame is shown before the subtraction because Death hides it again on a killing hit. With a
// total of 100, a hit of 30 on full health leaves 70 and fills the bar to 0.7.
void DamageCharacter::loseHealth(float damageReceived) {
  if (engine::GameObject* frame = barFrame()) frame->setActive(true);
  currentHealth -= damageReceived;
  if (HealthBar) HealthBar->setFillAmount(currentHealth / TotalHealth);
  if (currentHealth <= 0.0f && !PlayerDied) Death();
}

void DamageCharacter::Death() {
  if (engine::GameObject* frame = barFrame()) frame->setActive(false);

  if (DeathObject) {
    const engine::Transform* at = transform();
    engine::instantiate(*DeathObject, at->position(), at->rotation());
    // Removed at the end of the frame; the death is still reported below.
    engine::destroy(gameObject());
  }
  if (compareTag("Player")) {
    if (audioSource && deadSound) audioSource->playOneShot(deadSound);
    // Recorded first, so the cause is already set when Level_Failed runs.
    AttemptRecord::failed(FailReason::Killed);
    if (GamePlay_GUI_Handler::instance) GamePlay_GUI_Handler::instance->Level_Failed();
    PlayerDied = true;
  }
  if (compareTag("Enemy")) {
    if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
    if (audioSource && deadSound) audioSource->playOneShot(deadSound);
  }
}

// A missing bar or a bar without a parent gives nullptr, and callers then skip the frame.
engine::GameObject* DamageCharacter::barFrame() const {
  if (!HealthBar) return nullptr;
  engine::Transform* parent = HealthBar->transform()->parent();
  return parent ? parent->gameObject() : nullptr;
}

}  // namespace game
