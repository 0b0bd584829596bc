#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/transform.h"
#include "physics/physics_world.h"
#include "physics/raycast_hit.h"

namespace engine {

class ActionPreset;
class HitReceiver;

// Class representing a fired bullet. Its job is to fly from where it was first enabled along
// its forward direction, to tell its preset what it finds ahead and what it strikes, to hand
// each strike to the struck receiver and upward from the struck collider as a damage message,
// and to remove itself once its flight is over. It moves itself in fixed steps and casts only
// the segment of each step for strikes, because a full-length ray costs as much as the longest
// shot. Copies of a disabled template wait until they are enabled.
class ActionBullet final : public Behaviour {
  ENGINE_COMPONENT(ActionBullet)

  ActionBullet() = default;
  // Copies the settings and the preset; a copy of a bullet that already flew starts unfired.
  ActionBullet(const ActionBullet& other);

  // Damage carried by every strike, sent as a real number.
  float damage = 10.0f;
  // Speed at launch, metres per second.
  float muzzleVelocity = 300.0f;
  // Seconds of scaled time from launch until the bullet removes itself.
  double lifeTime = 3.0;
  // How far the launch look-ahead reaches for receivers on the path.
  float detectorLength = 2000.0f;
  // How far the per-step look-ahead reaches for the next receiver.
  float runningLength = 30.0f;
  // Falls under the physics gravity; a falling bullet skips the launch look-ahead.
  bool useGravity = false;
  // Push a receiver may give what it strikes, along the flight.
  float hitForce = 3000.0f;
  // Colliders struck before the bullet stops.
  int maxHits = 10;
  // Stops at the first strike.
  bool destroyOnHit = true;
  // Name of the message each strike sends upward from the struck collider.
  std::string damageMessage = "ApplyDamage";
  // Seconds of scaled time an impact effect copy lives.
  double impactEffectLife = 5.0;
  // Layers the bullet's rays test.
  std::uint32_t layerMask = allLayersExcept(kIgnoreRaysLayer);

  // Seconds of scaled time a stopped bullet rests at its hit point before it goes.
  static constexpr double kRestAfterStop = 3.0;
  // Tag of colliders a bullet flies through (the shooter's rig).
  static constexpr const char* kPassTag = "Player";
  // Tag of colliders that stop a bullet whatever its settings.
  static constexpr const char* kStopTag = "scene";
  // Message a strike sends to the bullet itself.
  static constexpr const char* kHitMessage = "DoHit";

  // Called for every bullet whose object is destroyed, in the order added.
  using DestroyListener = std::function<void(ActionBullet&)>;
  // Adds a listener for the rest of the process; returns its handle.
  static int addDestroyListener(DestroyListener listener);
  static void removeDestroyListener(int handle);

  // The preset of the scene's action camera when the copy was made (the template's own
  // preset when the scene has none), or nullptr.
  ActionPreset* preset() const;
  void setPreset(ActionPreset* taken);
  // Where the flight started (the position when first enabled).
  vec3 shotOrigin() const { return origin_; }
  // Current velocity, metres per second; zero once stopped.
  vec3 velocity() const { return velocity_; }
  bool launched() const { return launched_; }
  // Has stopped after a strike and waits to be removed.
  bool stopped() const { return stopped_; }
  int hitCount() const { return hitCount_; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  void launch();
  // Strikes what the segment from the position along `travel` meets, in order, moving the
  // bullet; returns false when the flight has stopped.
  bool flyThrough(vec3 travel, bool atLaunch);
  // Whether a hit along the path counts: not the shooter, not this bullet, not struck before.
  bool counts(const RaycastHit& hit) const;
  void strike(const RaycastHit& hit, bool atLaunch);
  void lookAlongPath();
  void lookAhead();
  PhysicsWorld& world() const;

  Ref<ActionPreset> preset_;
  std::vector<Ref<Collider>> struck_;
  vec3 origin_{0.0f};
  vec3 velocity_{0.0f};
  bool launched_ = false;
  bool targetDetected_ = false;
  bool stopped_ = false;
  int hitCount_ = 0;
};

}  // namespace engine
