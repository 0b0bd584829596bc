#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/component.h"

namespace engine {

class TransformWatch;

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Builds a rotation from Euler angles in degrees: roll about z, then pitch about x, then
// yaw about y.
quat eulerToQuat(vec3 degrees);
// The Euler angles (degrees, each in [0, 360)) of a rotation, in the same convention.
vec3 quatToEuler(quat rotation);
// Normalised linear interpolation of rotations.
quat lerpRotation(quat a, quat b, float t);
// Spherical interpolation of rotations.
quat slerpRotation(quat a, quat b, float t);
// Interpolates angles in degrees the shortest way round.
float lerpAngle(float a, float b, float t);
// A rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
quat lookRotation(vec3 forward, vec3 up = vec3(0, 1, 0));

// Class representing where a scene object is: local position, rotation and scale relative
// to its parent, and the world values derived through the parents. Every scene object has
// exactly one, created with it.
class Transform final : public Component {
  ENGINE_COMPONENT(Transform)
  Transform() = default;
  // Copies keep the local pose; the hierarchy is rebuilt by whoever copies.
  Transform(const Transform& other);
  ~Transform() override;

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Reparents; with keepWorld the world pose stays as it was.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const { return children_.at(index); }
  // The position of this transform among its parent's children.
  std::size_t siblingIndex() const;
  // The first child (depth-first) with this name, or nullptr.
  Transform* find(std::string_view name) const;
  Transform* root();
  bool isChildOf(const Transform* ancestor) const;

  // Local pose.
  vec3 localPosition() const { return localPosition_; }
  quat localRotation() const { return localRotation_; }
  vec3 localScale() const { return localScale_; }
  vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalPosition(vec3 position);
  void setLocalRotation(quat rotation);
  void setLocalScale(vec3 scale);
  void setLocalEulerAngles(vec3 degrees) { setLocalRotation(eulerToQuat(degrees)); }

  // World pose.
  vec3 position() const;
  quat rotation() const;
  vec3 eulerAngles() const { return quatToEuler(rotation()); }
  vec3 lossyScale() const;
  void setPosition(vec3 position);
  void setRotation(quat rotation);
  void setEulerAngles(vec3 degrees) { setRotation(eulerToQuat(degrees)); }
  void setPositionAndRotation(vec3 position, quat rotation);

  // World directions of the local axes.
  vec3 forward() const { return rotation() * vec3(0, 0, 1); }
  vec3 right() const { return rotation() * vec3(1, 0, 0); }
  vec3 up() const { return rotation() * vec3(0, 1, 0); }
  // Turns so that forward points at a world point.
  void lookAt(vec3 worldPoint, vec3 worldUp = vec3(0, 1, 0));
  void translate(vec3 delta, bool inWorldSpace = false);
  // Rotates by Euler angles in degrees, about local axes or world axes.
  void rotate(vec3 degrees, bool inWorldSpace = false);

  mat4 localToWorld() const;
  mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  vec3 transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }
  vec3 inverseTransformPoint(vec3 world) const { return vec3(worldToLocal() * vec4(world, 1)); }
  vec3 transformDirection(vec3 local) const { return rotation() * local; }
  vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

  // Rises whenever this transform's world pose may have changed (for caches elsewhere).
  std::uint64_t version() const;

 private:
  friend class Engine;
  friend class TransformWatch;
  // Leaves the parent without touching the pose or the lifecycle (for destruction).
  void detachFromParent();
  void markDirty();
  // A clean root moved: its world matrix is brought along at once, its children marked.
  void moveRootKeepingWorld();
  // Puts this transform on its watch's list of changed ones, if it is watched.
  void noteChanged() {
    if (watch_ && listedAt_ < 0) listOnWatch();
  }
  void listOnWatch();
  void updateWorld() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  vec3 localPosition_{0.0f};
  quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 localScale_{1.0f};

  mutable bool dirty_ = true;
  mutable mat4 world_{1.0f};
  mutable quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t version_ = 1;
  // The list this transform tells of its changes, the users sharing it, and its places
  // there (-1: not listed as changed).
  TransformWatch* watch_ = nullptr;
  std::int32_t watchers_ = 0;
  std::int32_t watchedAt_ = -1;
  std::int32_t listedAt_ = -1;
};

}  // namespace engine
