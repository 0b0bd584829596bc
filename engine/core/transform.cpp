/*
 * Keeps each object's local pose and derives its world pose from it on demand. Setters change
 * local values and mark the transform and its subtree dirty; world getters go through updateWorld,
 * which rebuilds a dirty cache from the parents down. World-space setters first convert their
 * value into the parent's space, so only the local pose is stored truth. Changes also raise a
 * version and tell the watch, if there is one. The free functions above the class supply the angle
 * and rotation maths.
 */
#include "core/transform.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/transform_watch.h"

namespace engine {

namespace {

// Brings an angle into [0, 360): -30 stays -30 after fmod and becomes 330.
float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a tiny negative number can round up to exactly 360.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

quat eulerToQuat(vec3 degrees) {
  const vec3 r = glm::radians(degrees);
  const quat yaw = glm::angleAxis(r.y, vec3(0, 1, 0));
  const quat pitch = glm::angleAxis(r.x, vec3(1, 0, 0));
  const quat roll = glm::angleAxis(r.z, vec3(0, 0, 1));
  return yaw * pitch * roll;
}

vec3 quatToEuler(quat rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the matrix element just past 1, where asin would give NaN.
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; keep roll 0.
    roll = 0.0f;
    // At pitch 90 the matrix holds only yaw minus roll, at -90 only yaw plus roll, so that one
    // angle is returned as yaw: yaw 50 with roll 20 at pitch 90 reads back as yaw 30, roll 0.
    yaw = sinPitch > 0 ? std::atan2(m[1][0], m[0][0]) : std::atan2(-m[1][0], m[0][0]);
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
          wrapDegrees(glm::degrees(roll))};
}

quat lerpRotation(quat a, quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

quat slerpRotation(quat a, quat b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

float lerpAngle(float a, float b, float t) {
  // From 350 to 10 the difference -340 becomes 20, so halfway is 360: the result is not wrapped.
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

quat lookRotation(vec3 forward, vec3 up) {
  // A direction of almost no length cannot be normalised, so it gives the identity rotation.
  if (glm::length(forward) < 1e-6f) return quat(1, 0, 0, 0);
  const vec3 f = glm::normalize(forward);
  vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes; another axis, not near forward, takes
  // its place.
  if (glm::length(r) < 1e-6f)
    r = glm::cross(std::abs(f.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// Parent, children and watch keep their empty defaults, and the copy starts dirty, so its world
// pose is computed on first read.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
  detachFromParent();
  // The children's version loses this transform's share: their watchers look again.
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->noteChanged();
  }
  if (watch_) watch_->forget(*this);
}

void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  markDirty();
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  // Taking a descendant as parent would close a loop, and every walk up through the parents would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
  // The world pose must be read before the parent changes, since it is derived through the old
  // one.
  const vec3 worldPosition = position();
  const quat worldRotation = rotation();
  const vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    const quat parentRotation = parent_ ? parent_->rotation() : quat(1, 0, 0, 0);
    const vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1);
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
    localScale_ = worldScale / parentScale;
  }
  markDirty();
  if (GameObject* object = gameObject()) object->engine().refreshActive(*object);
}

std::size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return std::size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// All direct children are compared before any descent, so a direct child wins over a deeper match
// in an earlier branch. The transform's own name is not tested.
Transform* Transform::find(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->name() == name) return child;
  }
  for (Transform* child : children_) {
    if (Transform* below = child->find(name)) return below;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return at;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == ancestor) return true;
  }
  return false;
}

void Transform::setLocalPosition(vec3 position) {
  localPosition_ = position;
  // With a clean cache, a root's rotation and scale columns are still valid, so a full rebuild can
  // be skipped.
  if (!parent_ && !dirty_) {
    moveRootKeepingWorld();
    return;
  }
  markDirty();
}

void Transform::setLocalRotation(quat rotation) {
  // updateWorld turns this into a matrix, which is a pure rotation only for a unit quaternion.
  localRotation_ = glm::normalize(rotation);
  markDirty();
}

void Transform::setLocalScale(vec3 scale) {
  localScale_ = scale;
  markDirty();
}

vec3 Transform::position() const {
  updateWorld();
  return vec3(world_[3]);
}

quat Transform::rotation() const {
  updateWorld();
  return worldRotation_;
}

// Multiplies local scales up the chain, per axis and ignoring rotations, so it is only approximate
// when a rotated child sits under a non-uniform scale.
vec3 Transform::lossyScale() const {
  vec3 scale = localScale_;
  for (const Transform* at = parent_; at; at = at->parent_) scale *= at->localScale_;
  return scale;
}

void Transform::setPosition(vec3 position) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
  if (!parent_ && !dirty_) {
    moveRootKeepingWorld();
    return;
  }
  markDirty();
}

void Transform::setRotation(quat rotation) {
  localRotation_ =
      glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
  markDirty();
}

void Transform::setPositionAndRotation(vec3 position, quat rotation) {
  setPosition(position);
  setRotation(rotation);
}

void Transform::lookAt(vec3 worldPoint, vec3 worldUp) {
  const vec3 direction = worldPoint - position();
  if (glm::length(direction) < 1e-6f) return;
  setRotation(lookRotation(direction, worldUp));
}

void Transform::translate(vec3 delta, bool inWorldSpace) {
  // A local delta is rotated but not scaled: 2 along z moves 2 world units even under a parent
  // scaled by 3.
  setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(vec3 degrees, bool inWorldSpace) {
  const quat turn = eulerToQuat(degrees);
  if (inWorldSpace) {
    // Multiplying on the left turns about world axes, on the right about the transform's own.
    setRotation(turn * rotation());
  } else {
    setLocalRotation(localRotation_ * turn);
  }
}

mat4 Transform::localToWorld() const {
  updateWorld();
  return world_;
}

// Summing over the ancestors matters because markDirty stops at an already dirty parent: its
// further changes do not reach the children's own counters, but still raise their sums.
std::uint64_t Transform::version() const {
  std::uint64_t sum = 0;
  for (const Transform* at = this; at; at = at->parent_) sum += at->version_;
  return sum;
}

void Transform::moveRootKeepingWorld() {
  // Only the translation column of a root's world matrix follows its position, written as
  // updateWorld writes it; the children are placed afresh.
  world_[3] = vec4(localPosition_ + vec3(0.0f), 1.0f);
  ++version_;
  noteChanged();
  for (Transform* child : children_) child->markDirty();
}

void Transform::listOnWatch() {
  watch_->changed(*this);
}

void Transform::markDirty() {
  // Done before the early return, so that a change to an already dirty transform is counted too.
  ++version_;
  noteChanged();
  // A clean transform has clean parents, so a dirty one has only dirty children below.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* child : children_) child->markDirty();
}

void Transform::updateWorld() const {
  if (!dirty_) return;
  // Translation * rotation * scale written out: the rotation's columns scaled, the position
  // beside them (plus zero, which turns -0 into 0 as the full matrix product does).
  const glm::mat3 turn = glm::mat3_cast(localRotation_);
  mat4 local;
  local[0] = vec4(turn[0] * localScale_.x, 0.0f);
  local[1] = vec4(turn[1] * localScale_.y, 0.0f);
  local[2] = vec4(turn[2] * localScale_.z, 0.0f);
  local[3] = vec4(localPosition_ + vec3(0.0f), 1.0f);
  if (parent_) {
    // Asking the parent cleans it first, recursively, which keeps the rule that a clean transform
    // has clean parents. A parent at x = 10 with scale 2 and no rotation puts a child at local x =
    // 1 at world x = 12.
    world_ = parent_->localToWorld() * local;
    // Rotation is combined separately because the world matrix also carries scale.
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

}  // namespace engine
