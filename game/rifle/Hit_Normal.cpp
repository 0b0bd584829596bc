/*
 * Sounds the strike before the base receiver handles it; no gate is tested, so repeated strikes
 * sound too.
 */
#include "rifle/Hit_Normal.h"

namespace game {

void Hit_Normal::OnHit(const engine::RaycastHit& hit, engine::ActionBullet& bullet) {
  AddAudio(hit.point);
  engine::HitReceiver::OnHit(hit, bullet);
}

}  // namespace game
