#include "wildlife/DamageManager.h"

#include <string_view>

#include "anim/animation.h"
#include "anim/animator.h"
#include "core/engine.h"
#include "core/random.h"
#include "core/statics.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "wildlife/ScoreManager.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { DamageManager::KilledAnimal = 0; }};

// The dead body outlives the animal's removal so the death pose is seen to settle.
constexpr double kBodySeconds = 4.5;
constexpr double kAnimalSeconds = 1.0;
// Vital hits pass this death index and score five times the base.

// The direct child of `parent` with this name, or nullptr.
engine::Transform* childNamed(const engine::Transform& parent, std::string_view name) {
  for (engine::Transform* child : parent.children()) {
    if (child->name() == name) return child;
  }
  return nullptr;
}

// The flinch clip and the animator trigger that plays it.
constexpr std::string_view kFlinch = "Flinch";
constexpr std::string_view kHitTrigger = "Hit";

}  // namespace

void DamageManager::Flinch() {
  engine::GameObject* self = gameObject();
  if (!self) return;
  engine::Animator* animator = self->getComponent<engine::Animator>();
  if (animator && animator->isActiveAndEnabled()) {
    const engine::AnimatorController* controller = animator->controller();
    if (controller && controller->parameterIndex(kHitTrigger) >= 0)
      animator->setTrigger(kHitTrigger);
    return;
  }
  engine::Animation* clips = self->getComponent<engine::Animation>();
  if (clips && clips->isActiveAndEnabled() && clips->hasClip(kFlinch)) clips->playOneShot(kFlinch);
}

void DamageManager::onStart() {
  isDead = false;
}

void DamageManager::update() {
  // Hits without a death index leave the death to this check, with a random body.
  if (hp <= 0) Dead(engine::Random::range(0, std::int32_t(deadbody.size())));
}

void DamageManager::ApplyDamage(std::int32_t damage, engine::vec3 /*velosity*/, float distance) {
  if (hp < 1) return;
  distancedamage = distance;
  hp -= damage;
  if (hp > 0) Flinch();
}

void DamageManager::ApplyDamage(std::int32_t damage, engine::vec3 /*velosity*/, float distance,
                                std::int32_t suffix) {
  if (hp < 1) return;
  distancedamage = distance;
  hp -= damage;
  if (hp <= 0) {
    Dead(suffix);
  } else {
    Flinch();
  }
}

void DamageManager::Dead(std::int32_t suffix) {
  if (!isDead) {
    ++KilledAnimal;
    isDead = true;
    if (GamePlay_GUI_Handler::instance) GamePlay_GUI_Handler::instance->Complete_level();
  }

  engine::GameObject* self = gameObject();
  const bool hasBody =
      suffix >= 0 && std::size_t(suffix) < deadbody.size() && deadbody[std::size_t(suffix)];
  if (hasBody) {
    engine::Transform* at = transform();
    engine::GameObject* body =
        engine::instantiate(*deadbody[std::size_t(suffix)], at->position(), at->rotation());
    CopyTransformsRecurse(at, body->transform());
    engine::destroy(body, kBodySeconds);
  }
  // An animal without any dead body would otherwise stay and score again every frame.
  if (hasBody || deadbody.empty()) {
    engine::destroy(self, kAnimalSeconds);
    self->setActive(false);
  }
  AfterDead(suffix);
}

void DamageManager::AfterDead(std::int32_t /*suffix*/) {
  if (ScoreManager* display = engine::Engine::current().findObjectOfType<ScoreManager>()) {
    display->AddScore(distancedamage);
  }
}

void DamageManager::CopyTransformsRecurse(engine::Transform* src, engine::Transform* dst) {
  if (!src || !dst) return;
  dst->setPositionAndRotation(src->position(), src->rotation());
  for (engine::Transform* child : dst->children()) {
    if (engine::Transform* match = childNamed(*src, child->name())) {
      CopyTransformsRecurse(match, child);
    }
  }
}

}  // namespace game
