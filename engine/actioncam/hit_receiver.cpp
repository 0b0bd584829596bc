/*
 * Leaves a timed mark where a bullet strikes and plays a random hit sound on request; without a
 * mark or sounds it does nothing.
 */
#include "actioncam/hit_receiver.h"

#include "actioncam/action_bullet.h"
#include "audio/audio_source.h"
#include "core/engine.h"
#include "core/random.h"

namespace engine {

void HitReceiver::onCreate() {
  if (!RootObject) RootObject = transform()->root()->gameObject();
}

void HitReceiver::OnHit(const RaycastHit& hit, ActionBullet& bullet) {
  GameObject* mark = DecayFX.get();
  if (!mark) return;
  Engine& engine = gameObject()->engine();
  GameObject* copy = engine.instantiate(*mark, hit.point, quat(1, 0, 0, 0));
  // Tilts the mark slightly below the flight direction: level flight (0, 0, 1) gives (0, -0.2, 1),
  // about 11 degrees down.
  const vec3 facing = bullet.transform()->forward() - vec3(0.0f, 0.2f, 0.0f);
  if (glm::length(facing) > 0.0f)
    copy->transform()->setRotation(lookRotation(glm::normalize(facing)));
  engine.destroy(copy, DecayDuration);
}

void HitReceiver::AddAudio(vec3 point) {
  if (Sounds.empty()) return;
  const AudioClipPtr& clip = Sounds[std::size_t(Random::range(0, int(Sounds.size())))];
  if (clip) AudioSource::playClipAtPoint(clip, point);
}

}  // namespace engine
