#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Closest points, overlaps and ray hits for the simple shapes that character moves, trigger
// volumes and ray casts test in our own code (capsules, spheres as capsules of no length,
// boxes and triangles). Private to engine/physics.
namespace engine::physics_detail {

using glm::quat;
using glm::vec3;

// A box in world space: centre, rotation and half edge lengths.
struct OrientedBox {
  vec3 center{0.0f};
  quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 half{0.5f};
};

// How to push a capsule out of a shape: along `normal` (unit, away from the shape) by
// `depth` metres. A negative depth is the gap left when the shapes are apart but within
// the tolerance asked for.
struct Contact {
  vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
};

// The point of segment ab nearest p.
vec3 closestOnSegment(vec3 a, vec3 b, vec3 p);
// Squared distance between segments p1q1 and p2q2; c1 and c2 receive the nearest points.
float segmentSegment(vec3 p1, vec3 q1, vec3 p2, vec3 q2, vec3& c1, vec3& c2);
// The point of triangle abc nearest p.
vec3 closestOnTriangle(vec3 p, vec3 a, vec3 b, vec3 c);

// Contacts of a capsule (core segment ab, radius r) with another shape, reported when the
// surfaces are closer than `tolerance` metres (or overlap).
bool capsuleCapsule(vec3 a, vec3 b, float r, vec3 c, vec3 d, float r2, float tolerance,
                    Contact& out);
bool capsuleBox(vec3 a, vec3 b, float r, const OrientedBox& box, float tolerance, Contact& out);
bool capsuleTriangle(vec3 a, vec3 b, float r, vec3 v0, vec3 v1, vec3 v2, float tolerance,
                     Contact& out);

// Whether two boxes overlap (touching counts).
bool boxesOverlap(const OrientedBox& first, const OrientedBox& second);

// Where a ray from `origin` along unit `direction` first enters a shape within `maxDistance`:
// the distance and the outward unit normal there. A ray that starts inside (or on) the shape
// does not strike it.
bool rayBox(vec3 origin, vec3 direction, float maxDistance, const OrientedBox& box, float& distance,
            vec3& normal);
bool rayCapsule(vec3 origin, vec3 direction, float maxDistance, vec3 a, vec3 b, float r,
                float& distance, vec3& normal);

}  // namespace engine::physics_detail
