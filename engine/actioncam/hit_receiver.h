#pragma once

#include <vector>

#include "audio/audio_clip.h"
#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "physics/raycast_hit.h"

namespace engine {

class ActionBullet;

// Class representing something a bullet can strike and react to: an animal's body zone, a
// bottle, a target plate. Its job is to hold the impact effects and the hit sounds, and to be
// called by the bullet when struck. Derived receivers add what the hit means to the game and
// call the base OnHit last for the lasting mark.
class HitReceiver : public Behaviour {
  ENGINE_COMPONENT(HitReceiver)

  // Impact effect; the bullet copies it at the hit point, turned like the struck object.
  Ref<GameObject> ParticleHit;
  // The whole thing this receiver belongs to; filled from the root when created, if empty.
  Ref<GameObject> RootObject;
  // Lasting hit mark left by OnHit.
  Ref<GameObject> DecayFX;
  // Life time of the hit mark, in seconds of scaled time.
  float DecayDuration = 10.0f;
  // Hit sounds; AddAudio plays one of them.
  std::vector<AudioClipPtr> Sounds;

  // Called by the bullet when it strikes this receiver's collider; leaves the hit mark.
  virtual void OnHit(const RaycastHit& hit, ActionBullet& bullet);
  // Plays one of Sounds at `point` from a temporary object that goes away after 3 s.
  virtual void AddAudio(vec3 point);

 protected:
  void onCreate() override;
};

}  // namespace engine
