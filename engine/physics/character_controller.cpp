#include "physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/log.h"
#include "physics/detail/contact_math.h"
#include "physics/detail/world_shape.h"
#include "physics/physics_world.h"
#include "physics/terrain_collider.h"

namespace engine {
namespace {

using physics_detail::Contact;
using physics_detail::WorldShape;

// Contact normals steeper than this (|y| below it) are walls; above it, floor or ceiling.
constexpr float kFloorY = 0.1f;
// Resolution passes per phase; most moves settle in one.
constexpr int kPasses = 4;
constexpr float kSettled = 1e-5f;
// Normals at least this upright are level surfaces.
constexpr float kLevel = 0.9999f;

enum class Phase { Lift, Across, Vertical };

// Everything one move reads while it resolves contacts.
struct Move {
  float radius;
  float core;
  float cosSlope;
  float skin;
  const std::vector<const WorldShape*>* obstacles;
  const std::vector<const TerrainCollider*>* terrains;
  // Tops of the flat ground boxes under the whole move, supports like the terrains.
  const std::vector<float>* groundTops;
  const std::vector<vec3>* triangles;
  vec3 across{0.0f};
  bool slopeBlocked = false;
  std::uint32_t flags = kCollidedNone;
  // The terrain's support where it was last asked: the phases of a move mostly ask again at
  // the same spot, only higher or lower.
  bool supportKnown = false;
  float supportX = 0.0f;
  float supportZ = 0.0f;
  float support = 0.0f;
  vec3 supportNormal{0.0f, 1.0f, 0.0f};
  bool supportOnTerrain = false;
};

void note(Move& move, vec3 normal, Phase phase) {
  if (normal.y < -kFloorY) {
    move.flags |= kCollidedAbove;
  } else if (normal.y > kFloorY) {
    if (phase == Phase::Vertical) move.flags |= kCollidedBelow;
  } else if (phase != Phase::Lift) {
    move.flags |= kCollidedSides;
  }
}

// Pushes the capsule out of one contact; true when that was a straight rise off a level
// surface, which leaves it resting exactly on that surface.
bool push(const Move& move, vec3& position, const Contact& contact, Phase phase) {
  const vec3 n = contact.normal;
  // Ground it may stand on, or anything under the round bottom while coming down (the edge
  // of a step it just rose over): rise straight up, so it neither slides down nor is pushed
  // back. A rise of more than the radius means the contact is really from the side.
  if (n.y > kFloorY && (n.y >= move.cosSlope || phase == Phase::Vertical)) {
    const float rise = contact.depth / n.y;
    if (rise <= move.radius) {
      position.y += rise;
      return n.y >= kLevel;
    }
  }
  const float flat = std::sqrt(n.x * n.x + n.z * n.z);
  if (n.y > -kFloorY && phase != Phase::Lift && flat > 1e-4f) {
    // A wall or a slope too steep to climb: out sideways only, so it cannot be climbed.
    const float distance = contact.depth / std::max(flat, 0.3f);
    position.x += n.x / flat * distance;
    position.z += n.z / flat * distance;
    return false;
  }
  position += n * contact.depth;
  return false;
}

// The lowest centre height at which the capsule's bottom clears the terrain under it, or
// minus infinity off every terrain.
float terrainSupport(Move& move, vec3 position, vec3& normal) {
  if (move.supportKnown && move.supportX == position.x && move.supportZ == position.z) {
    if (move.supportOnTerrain) normal = move.supportNormal;
    return move.support;
  }
  float support = -std::numeric_limits<float>::infinity();
  bool onTerrain = false;
  for (const TerrainCollider* terrain : *move.terrains) {
    if (!terrain->contains(position.x, position.z)) continue;
    vec3 n;
    const float ground = terrain->heightAndNormalAt(position.x, position.z, n);
    // The bottom sphere rests on the plane under its centre at radius / n.y above it.
    const float needed = ground + move.radius / std::max(n.y, 0.05f) + move.core;
    if (needed > support) {
      support = needed;
      normal = n;
      onTerrain = true;
    }
  }
  for (const float top : *move.groundTops) {
    const float needed = top + move.radius + move.core;
    if (needed > support) {
      support = needed;
      normal = vec3(0.0f, 1.0f, 0.0f);
      onTerrain = true;
    }
  }
  move.supportKnown = true;
  move.supportX = position.x;
  move.supportZ = position.z;
  move.support = support;
  move.supportNormal = normal;
  move.supportOnTerrain = onTerrain;
  return support;
}

void resolve(Move& move, vec3& position, Phase phase) {
  // With nothing else in reach, one straight rise onto a level top or onto the terrain
  // settles the capsule: the pass that would only find it resting there is skipped.
  const bool alone = move.obstacles->size() + move.triangles->size() / 3 + move.terrains->size() +
                         move.groundTops->size() ==
                     1;
  for (int pass = 0; pass < kPasses; ++pass) {
    bool pushed = false;
    int pushes = 0;
    bool rose = false;
    const vec3 up(0.0f, move.core, 0.0f);
    for (const WorldShape* shape : *move.obstacles) {
      Contact contact;
      bool touching = false;
      if (shape->kind == WorldShape::Kind::Capsule) {
        touching =
            physics_detail::capsuleCapsule(position - up, position + up, move.radius, shape->a,
                                           shape->b, shape->radius, move.skin, contact);
      } else if (shape->kind == WorldShape::Kind::Box) {
        touching = physics_detail::capsuleBox(position - up, position + up, move.radius, shape->box,
                                              move.skin, contact);
      }
      if (!touching) continue;
      note(move, contact.normal, phase);
      if (contact.depth > kSettled) {
        rose = push(move, position, contact, phase);
        ++pushes;
        pushed = true;
      }
    }
    const std::vector<vec3>& corners = *move.triangles;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
      Contact contact;
      if (!physics_detail::capsuleTriangle(position - up, position + up, move.radius, corners[i],
                                           corners[i + 1], corners[i + 2], move.skin, contact)) {
        continue;
      }
      note(move, contact.normal, phase);
      if (contact.depth > kSettled) {
        rose = push(move, position, contact, phase);
        ++pushes;
        pushed = true;
      }
    }
    vec3 normal(0.0f, 1.0f, 0.0f);
    const float support = terrainSupport(move, position, normal);
    const float depth = support - position.y;
    if (depth > -move.skin) note(move, normal, phase);
    if (depth > kSettled) {
      const vec2 downhill(normal.x, normal.z);
      const float steepness = glm::length(downhill);
      const float uphill = steepness > 1e-6f
                               ? -glm::dot(vec2(move.across.x, move.across.z), downhill) / steepness
                               : 0.0f;
      if (phase == Phase::Across && normal.y < move.cosSlope && uphill > 0.0f &&
          !move.slopeBlocked) {
        // Too steep to walk up: take back the uphill part of this step and keep the rest.
        position.x += downhill.x / steepness * uphill;
        position.z += downhill.y / steepness * uphill;
        move.slopeBlocked = true;
        move.flags |= kCollidedSides;
        rose = false;
      } else {
        // The terrain's support depends on where the capsule stands only: it now rests on it.
        position.y += depth;
        rose = true;
      }
      ++pushes;
      pushed = true;
    }
    if (!pushed || (alone && pushes == 1 && rose)) return;
  }
}

// How many pieces of at most `piece` metres (above zero) cover `length` (not negative), at
// least one and at most `most`: the rounding up is done by hand, as the library's is a call
// on the baseline instruction set.
int pieces(float length, float piece, int most) {
  const float count = std::min(length / piece, float(most));
  const int whole = int(count);
  return std::clamp(float(whole) < count ? whole + 1 : whole, 1, most);
}

bool finite(vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CollisionFlags CharacterController::move(vec3 displacement) {
  if (!world()) {
    if (!warnedInactive_) {
      Log::warning("CharacterController on '{}': move() while disabled or inactive does nothing",
                   name());
      warnedInactive_ = true;
    }
    return kCollidedNone;
  }
  if (!finite(displacement)) {
    Log::warning("CharacterController on '{}': move() by a non-finite displacement ignored",
                 name());
    return flags_;
  }
  PhysicsWorld& physics = *world();
  // The world's record of this capsule is read when its neighbours are searched and written
  // at the end: ask for it now, while the move is laid out.
  const char* record = reinterpret_cast<const char*>(entry_);
  for (int line = 0; line < 4; ++line) __builtin_prefetch(record + 64 * line);
  const float radius = radius_;
  const float core = std::max(height_ * 0.5f - radius, 0.0f);
  const vec3 start = worldCenter();
  const vec3 across(displacement.x, 0.0f, displacement.z);
  const float acrossLength = glm::length(across);
  // The terrain under the end of the move is read once the obstacles are gathered.
  const vec3 end = start + displacement;
  for (const TerrainCollider* terrain : physics.terrains()) terrain->prefetchAt(end.x, end.z);
  const bool wasGrounded = isGrounded();
  const float lift = wasGrounded && acrossLength > 0.0f ? stepOffset_ : 0.0f;
  const float snap = wasGrounded && displacement.y <= 0.0f ? stepOffset_ : 0.0f;

  // Everything the capsule could touch anywhere along the move, gathered once.
  const vec3 half(radius, core + radius, radius);
  const Bounds reach = Bounds::fromCenterExtents(start, half)
                           .merged(Bounds::fromCenterExtents(start + displacement, half));
  const Bounds sweep =
      Bounds::fromMinMax(reach.min() - vec3(0.0f, snap, 0.0f), reach.max() + vec3(0.0f, lift, 0.0f))
          .expanded(skinWidth_ + 0.01f);
  static thread_local std::vector<const WorldShape*> obstacles;
  static thread_local std::vector<vec3> triangles;
  static thread_local std::vector<float> groundTops;
  obstacles.clear();
  triangles.clear();
  groundTops.clear();
  physics.gatherObstacles(sweep, *this, obstacles, groundTops);
  for (const WorldShape* shape : obstacles) {
    if (shape->kind == WorldShape::Kind::Mesh) {
      physics.meshTriangles(*shape->collider, sweep, triangles);
    }
  }

  Move state{radius,      core,      cosSlopeLimit_, skinWidth_, &obstacles, &physics.terrains(),
             &groundTops, &triangles};
  vec3 position = start;

  // 1. Rise by the step height first, so that low obstacles are walked onto.
  if (lift > 0.0f) {
    position.y += lift;
    resolve(state, position, Phase::Lift);
  }
  const float lifted = position.y - start.y;

  // 2. Across, in pieces shorter than the radius so thin obstacles are not skipped.
  const int acrossPieces = pieces(acrossLength, 0.8f * radius, 16);
  state.across = across / float(acrossPieces);
  for (int i = 0; i < acrossPieces && acrossLength > 0.0f; ++i) {
    position += state.across;
    resolve(state, position, Phase::Across);
  }

  // 3. The vertical part, taking back the lift. Falling stops at the terrain at once, so a
  //    large downward push on the ground costs no more than a small one.
  float vertical = displacement.y - lifted;
  if (vertical < 0.0f) {
    vec3 normal;
    const float support = terrainSupport(state, position, normal);
    vertical = std::max(vertical, std::min(support - position.y, 0.0f));
  }
  const int verticalPieces = pieces(std::fabs(vertical), 0.8f * radius, 32);
  for (int i = 0; i < verticalPieces; ++i) {
    position.y += vertical / float(verticalPieces);
    resolve(state, position, Phase::Vertical);
    if (vertical < 0.0f && (state.flags & kCollidedBelow)) break;
  }

  // 4. Walking down a slope or off a low step: stay on the ground if it is within a step.
  if (snap > 0.0f && !(state.flags & kCollidedBelow)) {
    const std::uint32_t before = state.flags;
    vec3 probe = position;
    probe.y -= snap;
    resolve(state, probe, Phase::Vertical);
    if (state.flags & kCollidedBelow) {
      position = probe;
    } else {
      state.flags = before;
    }
  }

  transform()->setPosition(position - center());
  lastMotion_ = position - start;
  flags_ = CollisionFlags(state.flags);
  physics.controllerMoved(*this);
  return flags_;
}

void CharacterController::setHeight(float height) {
  height_ = std::fabs(height);
  shapeChanged();
}

void CharacterController::setRadius(float radius) {
  radius_ = std::max(std::fabs(radius), 1e-3f);
  shapeChanged();
}

void CharacterController::setSlopeLimit(float degrees) {
  slopeLimit_ = std::clamp(degrees, 0.0f, 89.0f);
  cosSlopeLimit_ = std::cos(glm::radians(slopeLimit_));
}

vec3 CharacterController::worldCenter() const {
  return transform()->position() + center();
}

void CharacterController::worldSegment(vec3& bottom, vec3& top) const {
  segmentAround(worldCenter(), bottom, top);
}

void CharacterController::segmentAround(vec3 middle, vec3& bottom, vec3& top) const {
  const vec3 up(0.0f, std::max(height_ * 0.5f - radius_, 0.0f), 0.0f);
  bottom = middle - up;
  top = middle + up;
}

Bounds CharacterController::boundsAround(vec3 middle) const {
  return Bounds::fromCenterExtents(middle,
                                   vec3(radius_, std::max(height_ * 0.5f, radius_), radius_));
}

Bounds CharacterController::computeBounds() const {
  return boundsAround(worldCenter());
}

}  // namespace engine
