/*
 * Turns the player's entry into the trigger into a blood overlay, a record of the animal that
 * struck and a loss of health. onStart takes the overlay from the interface on the object tagged
 * "GameController". If no overlay is set, the bite still does its damage.
 */
#include "wildlife/damageGiver.h"

#include "core/engine.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "physics/collider.h"
#include "wildlife/DamageCharacter.h"
#include "wildlife/DamageManager.h"

namespace game {

namespace {

constexpr double kBloodSeconds = 1.0;

}  // namespace

void damageGiver::onStart() {
  engine::GameObject* controller = engine::Engine::current().findWithTag("GameController");
  if (!controller) return;
  if (auto* gui = controller->getComponent<GamePlay_GUI_Handler>()) DamageImage = gui->BloodImage;
}

void damageGiver::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  if (DamageImage) DamageImage->setActive(true);
  invoke("HideImage", kBloodSeconds, [this] { HideImage(); });
  if (auto* health = other.getComponent<DamageCharacter>()) {
    // The animal this mouth belongs to: the nearest holder of an animal's hit points.
    for (engine::Transform* at = transform(); at; at = at->parent()) {
      if (at->gameObject()->getComponent<DamageManager>()) {
        AttemptRecord::struckBy(AttemptRecord::kindOf(at->gameObject()->name()));
        break;
      }
    }
    // Comes after struckBy, so whatever the damage sets off can already find which animal struck.
    health->ApplyDamage(float(DamageHealth));
  }
}

void damageGiver::HideImage() {
  if (DamageImage) DamageImage->setActive(false);
}

}  // namespace game
