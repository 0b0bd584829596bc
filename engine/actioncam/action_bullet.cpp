/*
 * Moves a bullet by casting rays along each step of its path and passing what they meet to the
 * preset, the struck receiver and the struck object's parents. onCreate settles the preset,
 * onEnable launches once, and fixedUpdate then turns, looks ahead and flies until a strike stops
 * the bullet. Launch and fixedUpdate both move through flyThrough, which calls strike for the hits
 * that counts accepts. Destroy listeners sit in one static list shared by all bullets.
 */
#include "actioncam/action_bullet.h"

#include <algorithm>
#include <utility>

#include "actioncam/action_camera.h"
#include "actioncam/action_preset.h"
#include "actioncam/hit_receiver.h"
#include "core/engine.h"
#include "core/statics.h"
#include "core/time.h"

namespace engine {

namespace {

struct Listener {
  int handle;
  ActionBullet::DestroyListener call;
};

std::vector<Listener>& listeners() {
  static std::vector<Listener> list;
  return list;
}

// Deliberately not reset: a handle kept from before a reset must never name a new listener.
int& nextHandle() {
  static int next = 1;
  return next;
}

// Clears the list but leaves the counter running: if handles 1 to 3 were given before a reset, the
// next listener gets 4, and removing old handle 2 then matches nothing.
const StaticReset resetListeners{[] { listeners().clear(); }};

// The receiver of a struck collider: on the collider's own object.
HitReceiver* receiverOf(const RaycastHit& hit) {
  GameObject* object = hit.gameObject();
  return object ? object->getComponent<HitReceiver>() : nullptr;
}

}  // namespace

// The flight state is left out and takes its defaults; a setting added to the class must be added
// here too, or copies silently lose it.
ActionBullet::ActionBullet(const ActionBullet& other)
    : Behaviour(other),
      damage(other.damage),
      muzzleVelocity(other.muzzleVelocity),
      lifeTime(other.lifeTime),
      detectorLength(other.detectorLength),
      runningLength(other.runningLength),
      useGravity(other.useGravity),
      hitForce(other.hitForce),
      maxHits(other.maxHits),
      destroyOnHit(other.destroyOnHit),
      damageMessage(other.damageMessage),
      impactEffectLife(other.impactEffectLife),
      layerMask(other.layerMask),
      preset_(other.preset_) {}

int ActionBullet::addDestroyListener(DestroyListener listener) {
  const int handle = nextHandle()++;
  listeners().push_back({handle, std::move(listener)});
  return handle;
}

void ActionBullet::removeDestroyListener(int handle) {
  auto& list = listeners();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [handle](const Listener& l) { return l.handle == handle; }),
             list.end());
}

ActionPreset* ActionBullet::preset() const {
  return preset_.get();
}

void ActionBullet::setPreset(ActionPreset* taken) {
  preset_ = taken;
}

PhysicsWorld& ActionBullet::world() const {
  return PhysicsWorld::of(gameObject()->engine());
}

void ActionBullet::onCreate() {
  ActionCamera* camera = ActionCamera::find(gameObject()->engine());
  if (camera && camera->preset) preset_ = camera->preset;
  if (ActionPreset* taken = preset_.get()) taken->Shoot(*gameObject());
}

void ActionBullet::onEnable() {
  if (!launched_) launch();
}

void ActionBullet::launch() {
  launched_ = true;
  origin_ = transform()->position();
  velocity_ = transform()->forward() * muzzleVelocity;
  gameObject()->engine().destroy(gameObject(), lifeTime);
  // The first step's segment: a strike this close is taken at once and is not announced
  // to the preset as a hit, since there was no flight to show.
  const vec3 firstStep = velocity_ * float(Time::fixedDeltaTime());
  // The count before the first segment tells a strike there from a clear one: at 300 m/s and a
  // 0.02 s step that segment is 6 m, and a strike in it skips the look-ahead.
  const int before = hitCount_;
  if (!flyThrough(firstStep, true)) return;
  if (hitCount_ == before && !useGravity) lookAlongPath();
}

void ActionBullet::lookAlongPath() {
  ActionPreset* taken = preset_.get();
  if (!taken) return;
  const vec3 direction = transform()->forward();
  auto hits = world().raycastAll(transform()->position(), direction, detectorLength, layerMask);
  // Nearest first: the list runs from the farthest to the nearest.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!counts(*it)) continue;
    HitReceiver* receiver = receiverOf(*it);
    if (!receiver) continue;
    taken->FirstDetected(*this, *receiver, it->point);
    if (!preset_) return;
  }
}

void ActionBullet::fixedUpdate() {
  if (!launched_ || stopped_) return;
  const float step = float(Time::fixedDeltaTime());
  // Gravity changes the velocity before the move: at 10 m/s² and a 0.02 s step it adds 0.2 m/s, so
  // that same step already drops the bullet 4 mm further.
  if (useGravity) velocity_ += world().gravity() * step;
  if (glm::length(velocity_) <= 0.0f) return;
  transform()->setRotation(lookRotation(glm::normalize(velocity_)));
  if (!targetDetected_) lookAhead();
  flyThrough(velocity_ * step, false);
}

void ActionBullet::lookAhead() {
  ActionPreset* taken = preset_.get();
  if (!taken) return;
  auto hit =
      world().raycast(transform()->position(), transform()->forward(), runningLength, layerMask);
  // Leaving without setting targetDetected_ lets the next step look again; once it is set, the
  // look-ahead ends for this flight.
  if (!hit || !counts(*hit)) return;
  if (HitReceiver* receiver = receiverOf(*hit)) {
    targetDetected_ = true;
    taken->TargetDetected(*this, *receiver, hit->point);
  }
}

bool ActionBullet::flyThrough(vec3 travel, bool atLaunch) {
  const float length = glm::length(travel);
  if (length <= 0.0f) return !stopped_;
  const vec3 start = transform()->position();
  const vec3 direction = travel / length;
  auto hits = world().raycastAll(start, direction, length, layerMask);
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!counts(*it)) continue;
    strike(*it, atLaunch);
    if (stopped_) return false;
  }
  // Measured from the start, since strike has moved the bullet to the hit point: a strike 2 m into
  // a 6 m step that does not stop it still ends at 6 m.
  transform()->setPosition(start + travel);
  return true;
}

bool ActionBullet::counts(const RaycastHit& hit) const {
  GameObject* object = hit.gameObject();
  if (!object) return false;
  if (object->compareTag(kPassTag)) return false;
  if (object->transform()->isChildOf(transform()) || object == gameObject()) return false;
  // Remembering struck colliders keeps a bullet that flies on from damaging the same one again in
  // a later step.
  return std::find(struck_.begin(), struck_.end(), hit.collider) == struck_.end();
}

void ActionBullet::strike(const RaycastHit& hit, bool atLaunch) {
  Engine& engine = gameObject()->engine();
  struck_.push_back(hit.collider);
  ++hitCount_;
  HitReceiver* receiver = receiverOf(hit);
  // Held as a reference because the preset's hook runs first and may destroy the receiver; the raw
  // pointer is not used after it.
  Ref<HitReceiver> receiverRef(receiver);
  if (receiver && !atLaunch) {
    if (ActionPreset* taken = preset_.get()) taken->TargetHited(*this, *receiver, hit.point);
  }
  transform()->setPosition(hit.point);
  if (receiverRef) {
    if (GameObject* effect = receiverRef->ParticleHit.get()) {
      quat turned = hit.transform() ? hit.transform()->rotation() : quat(1, 0, 0, 0);
      engine.destroy(engine.instantiate(*effect, hit.point, turned), impactEffectLife);
    }
    receiverRef->OnHit(hit, *this);
  }
  // Read before the damage message, so a handler that changes the tag or removes the object cannot
  // alter whether the bullet stops.
  const bool stopTagged = hit.gameObject() && hit.gameObject()->compareTag(kStopTag);
  if (GameObject* struckObject = hit.gameObject()) {
    struckObject->sendMessageUpwards(damageMessage, MessageArg(damage));
  }
  gameObject()->sendMessage(kHitMessage);
  if (destroyOnHit || hitCount_ >= maxHits || stopTagged) {
    stopped_ = true;
    velocity_ = vec3(0.0f);
    engine.destroy(gameObject(), kRestAfterStop);
    if (ActionPreset* taken = preset_.get()) taken->OnBulletDestroy(*this);
  }
}

void ActionBullet::onDestroy() {
  // A snapshot: a listener may add or remove listeners.
  const std::vector<Listener> snapshot = listeners();
  // A listener removed during this pass is still called, and one added waits for the next bullet.
  for (const Listener& listener : snapshot) listener.call(*this);
}

}  // namespace engine
