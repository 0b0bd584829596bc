/*
 * Turns a bullet's strike on a body zone into a callout, damage and a sound. addTo chooses the
 * zone class by tag, onStart finds the damage record, and OnHit runs the common answer, asking the
 * derived class only for its gate and callout.
 */
#include "rifle/ZoneHitReceiver.h"

#include "actioncam/action_bullet.h"
#include "hud/GamePlay_GUI_Handler.h"
#include "level/AttemptRecord.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Brain.h"
#include "rifle/Hit_Head.h"
#include "rifle/Hit_Heart.h"
#include "rifle/Hit_Lungs.h"

namespace game {

ZoneHitReceiver::ZoneHitReceiver(float damageMult, std::int32_t suffix)
    : Suffix(suffix), DamageMult(damageMult) {}

ZoneHitReceiver* ZoneHitReceiver::addTo(engine::GameObject& object, std::string_view zone) {
  if (zone == "Head") return object.addComponent<Hit_Head>();
  if (zone == "Brain") return object.addComponent<Hit_Brain>();
  if (zone == "Heart") return object.addComponent<Hit_Heart>();
  if (zone == "Lungs") return object.addComponent<Hit_Lungs>();
  if (zone == "Body") return object.addComponent<Hit_Body>();
  return nullptr;
}

void ZoneHitReceiver::onStart() {
  // A record assigned beforehand is kept. If none is found, OnHit skips the damage but still shows
  // the callout and plays the sound.
  if (damageManage) return;
  if (engine::GameObject* root = RootObject.get())
    damageManage = root->getComponent<DamageManager>();
}

void ZoneHitReceiver::OnHit(const engine::RaycastHit& hit, engine::ActionBullet& bullet) {
  // Bound by reference so that the write below closes the shared gate itself; a copy would let the
  // next strike score and hurt again.
  bool& gate = zoneGate();
  if (!gate) return;
  gate = false;
  AttemptRecord::animalHit();
  if (GamePlay_GUI_Handler* interface = GamePlay_GUI_Handler::instance.get()) showScore(*interface);
  const float distance = glm::length(bullet.shotOrigin() - hit.point);
  if (DamageManager* record = damageManage.get()) {
    // Truncated toward zero: 1.5 x 7 is 10.
    const auto damage = static_cast<std::int32_t>(DamageMult * bullet.damage);
    record->ApplyDamage(damage, bullet.transform()->forward() * bullet.hitForce, distance, Suffix);
  }
  AddAudio(hit.point);
  engine::HitReceiver::OnHit(hit, bullet);
}

}  // namespace game
