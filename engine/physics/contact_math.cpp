#include "physics/detail/contact_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr float kTiny = 1e-12f;

vec3 clampToBox(vec3 p, vec3 half) {
  return glm::clamp(p, -half, half);
}

float distanceToBoxSquared(vec3 p, vec3 half) {
  const vec3 d = p - clampToBox(p, half);
  return glm::dot(d, d);
}

// A unit vector across `axis`, for contacts whose shapes meet at a single point.
vec3 anyPerpendicular(vec3 axis) {
  const vec3 flat(axis.z, 0.0f, -axis.x);
  const float length = glm::length(flat);
  if (length > 1e-6f) return flat / length;
  return vec3(1.0f, 0.0f, 0.0f);
}

}  // namespace

vec3 closestOnSegment(vec3 a, vec3 b, vec3 p) {
  const vec3 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  if (lengthSquared <= kTiny) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
  return a + ab * t;
}

float segmentSegment(vec3 p1, vec3 q1, vec3 p2, vec3 q2, vec3& c1, vec3& c2) {
  const vec3 d1 = q1 - p1;
  const vec3 d2 = q2 - p2;
  const vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kTiny && e <= kTiny) {
    // Both are points.
  } else if (a <= kTiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments: any s works; take the start and let t follow.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  const vec3 gap = c1 - c2;
  return glm::dot(gap, gap);
}

vec3 closestOnTriangle(vec3 p, vec3 a, vec3 b, vec3 c) {
  const vec3 ab = b - a;
  const vec3 ac = c - a;
  const vec3 ap = p - a;
  const float d1 = glm::dot(ab, ap);
  const float d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp);
  const float d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp);
  const float d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

bool capsuleCapsule(vec3 a, vec3 b, float r, vec3 c, vec3 d, float r2, float tolerance,
                    Contact& out) {
  vec3 onFirst;
  vec3 onSecond;
  const float distanceSquared = segmentSegment(a, b, c, d, onFirst, onSecond);
  const float reach = r + r2 + tolerance;
  if (distanceSquared > reach * reach) return false;
  const float distance = std::sqrt(distanceSquared);
  if (distance > 1e-6f) {
    out.normal = (onFirst - onSecond) / distance;
  } else {
    // The core segments cross: push apart sideways from the second's axis.
    const vec3 away = (a + b - c - d) * 0.5f;
    const float length = glm::length(away);
    out.normal = length > 1e-6f ? away / length : anyPerpendicular(d - c);
  }
  out.depth = r + r2 - distance;
  return true;
}

bool capsuleBox(vec3 a, vec3 b, float r, const OrientedBox& box, float tolerance, Contact& out) {
  const quat toLocal = glm::conjugate(box.rotation);
  const vec3 la = toLocal * (a - box.center);
  const vec3 lb = toLocal * (b - box.center);
  const vec3 half = box.half;

  // The distance from the segment to a convex box is convex along the segment, so a
  // golden-section search finds its minimum; one alternation then settles the points.
  // A segment along one of the box's axes (an upright capsule beside or on a box turned
  // only about the vertical: walls, rocks, the ground) has its nearest point in closed form.
  float t = 0.0f;
  const vec3 along = lb - la;
  const float lengthSquared = glm::dot(along, along);
  int lineAxis = -1;
  for (int k = 0; k < 3; ++k) {
    // Off the axis by at most a ten-thousandth of its length, so what is left of the
    // other two components moves the nearest point by no more than that.
    if (lengthSquared - along[k] * along[k] <= 1e-8f * lengthSquared) lineAxis = k;
  }
  if (lengthSquared > kTiny && lineAxis >= 0) {
    // Along that axis the segment spans an interval: the point of it nearest the box's
    // interval -half..half is its end nearer the box, or where it passes the box's middle
    // plane, or its end within the box.
    const float from = la[lineAxis];
    const float to = lb[lineAxis];
    const float wanted = std::clamp(0.0f, std::min(from, to), std::max(from, to));
    t = std::clamp((wanted - from) / (to - from), 0.0f, 1.0f);
  } else if (lengthSquared > kTiny) {
    constexpr float kRatio = 0.6180340f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kRatio * (hi - lo);
    float x2 = lo + kRatio * (hi - lo);
    float f1 = distanceToBoxSquared(la + (lb - la) * x1, half);
    float f2 = distanceToBoxSquared(la + (lb - la) * x2, half);
    for (int i = 0; i < 14; ++i) {
      if (f1 <= f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - kRatio * (hi - lo);
        f1 = distanceToBoxSquared(la + (lb - la) * x1, half);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + kRatio * (hi - lo);
        f2 = distanceToBoxSquared(la + (lb - la) * x2, half);
      }
    }
    t = (lo + hi) * 0.5f;
  }
  vec3 onSegment = la + (lb - la) * t;
  vec3 onBox = clampToBox(onSegment, half);
  onSegment = closestOnSegment(la, lb, onBox);
  onBox = clampToBox(onSegment, half);
  const vec3 gap = onSegment - onBox;
  const float distanceSquared = glm::dot(gap, gap);
  const float reach = r + tolerance;
  if (distanceSquared > reach * reach) return false;

  vec3 localNormal;
  if (distanceSquared > 1e-10f) {
    const float distance = std::sqrt(distanceSquared);
    localNormal = gap / distance;
    out.depth = r - distance;
  } else {
    // The core segment is inside the box: leave through the face that needs the least push.
    const vec3 lo = glm::min(la, lb);
    const vec3 hi = glm::max(la, lb);
    float best = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
      const float up = half[axis] - lo[axis];
      const float down = hi[axis] + half[axis];
      if (up < best) {
        best = up;
        localNormal = vec3(0.0f);
        localNormal[axis] = 1.0f;
      }
      if (down < best) {
        best = down;
        localNormal = vec3(0.0f);
        localNormal[axis] = -1.0f;
      }
    }
    out.depth = best + r;
  }
  out.normal = box.rotation * localNormal;
  return true;
}

bool capsuleTriangle(vec3 a, vec3 b, float r, vec3 v0, vec3 v1, vec3 v2, float tolerance,
                     Contact& out) {
  vec3 n = glm::cross(v1 - v0, v2 - v0);
  const float area = glm::length(n);
  if (area <= 1e-9f) return false;
  n /= area;
  const float da = glm::dot(a - v0, n);
  const float db = glm::dot(b - v0, n);

  bool crosses = false;
  if ((da <= 0.0f && db >= 0.0f) || (da >= 0.0f && db <= 0.0f)) {
    const float span = da - db;
    const vec3 p = std::fabs(span) > 1e-9f ? a + (b - a) * (da / span) : a;
    const vec3 q = closestOnTriangle(p, v0, v1, v2);
    crosses = glm::dot(p - q, p - q) <= 1e-10f;
  }

  float bestSquared = std::numeric_limits<float>::max();
  vec3 onSegment{0.0f};
  vec3 onTriangle{0.0f};
  if (!crosses) {
    auto consider = [&](vec3 p, vec3 q) {
      const float s = glm::dot(p - q, p - q);
      if (s < bestSquared) {
        bestSquared = s;
        onSegment = p;
        onTriangle = q;
      }
    };
    consider(a, closestOnTriangle(a, v0, v1, v2));
    consider(b, closestOnTriangle(b, v0, v1, v2));
    const vec3 edges[3][2] = {{v0, v1}, {v1, v2}, {v2, v0}};
    for (const auto& edge : edges) {
      vec3 p;
      vec3 q;
      segmentSegment(a, b, edge[0], edge[1], p, q);
      consider(p, q);
    }
    const float reach = r + tolerance;
    if (bestSquared > reach * reach) return false;
  }

  if (crosses || bestSquared <= 1e-10f) {
    // The core segment touches the triangle: push both ends out on the side of its middle.
    const float side = (da + db) >= 0.0f ? 1.0f : -1.0f;
    out.normal = n * side;
    out.depth = r - std::min(da * side, db * side);
    return true;
  }
  const float distance = std::sqrt(bestSquared);
  out.normal = (onSegment - onTriangle) / distance;
  out.depth = r - distance;
  return true;
}

bool boxesOverlap(const OrientedBox& first, const OrientedBox& second) {
  // Separating axis test over the 15 candidate axes, in the first box's frame.
  const glm::mat3 ra = glm::mat3_cast(first.rotation);
  const glm::mat3 rb = glm::mat3_cast(second.rotation);
  float rot[3][3];
  float absRot[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      rot[i][j] = glm::dot(ra[i], rb[j]);
      // The epsilon keeps near-parallel edge axes from giving false separations.
      absRot[i][j] = std::fabs(rot[i][j]) + 1e-6f;
    }
  }
  const vec3 d = second.center - first.center;
  const float t[3] = {glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2])};
  const vec3& ea = first.half;
  const vec3& eb = second.half;
  for (int i = 0; i < 3; ++i) {
    const float reach = ea[i] + eb[0] * absRot[i][0] + eb[1] * absRot[i][1] + eb[2] * absRot[i][2];
    if (std::fabs(t[i]) > reach) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reach = ea[0] * absRot[0][j] + ea[1] * absRot[1][j] + ea[2] * absRot[2][j] + eb[j];
    const float along = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
    if (std::fabs(along) > reach) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float reachA = ea[i1] * absRot[i2][j] + ea[i2] * absRot[i1][j];
      const float reachB = eb[j1] * absRot[i][j2] + eb[j2] * absRot[i][j1];
      const float along = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
      if (std::fabs(along) > reachA + reachB) return false;
    }
  }
  return true;
}

bool rayBox(vec3 origin, vec3 direction, float maxDistance, const OrientedBox& box, float& distance,
            vec3& normal) {
  const quat toLocal = glm::conjugate(box.rotation);
  const vec3 o = toLocal * (origin - box.center);
  const vec3 d = toLocal * direction;
  float enter = -std::numeric_limits<float>::max();
  float leave = std::numeric_limits<float>::max();
  int enterAxis = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float h = box.half[axis];
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -h || o[axis] > h) return false;
      continue;
    }
    float t0 = (-h - o[axis]) / d[axis];
    float t1 = (h - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    leave = std::min(leave, t1);
  }
  if (enter > leave || enter <= 0.0f || enter > maxDistance) return false;
  vec3 local(0.0f);
  local[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
  distance = enter;
  normal = box.rotation * local;
  return true;
}

namespace {

// Entry of a ray into a sphere; false from inside or when it misses.
bool raySphere(vec3 origin, vec3 direction, vec3 center, float r, float& t) {
  const vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - r * r;
  if (c <= 0.0f || b > 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return true;
}

}  // namespace

bool rayCapsule(vec3 origin, vec3 direction, float maxDistance, vec3 a, vec3 b, float r,
                float& distance, vec3& normal) {
  if (!(r > 0.0f)) return false;
  const vec3 nearest = closestOnSegment(a, b, origin);
  if (glm::dot(origin - nearest, origin - nearest) <= r * r) return false;
  float best = std::numeric_limits<float>::max();
  const vec3 axis = b - a;
  const float length = glm::length(axis);
  if (length > 1e-6f) {
    // The side: an infinite cylinder, kept where the hit lies between the end caps.
    const vec3 u = axis / length;
    const vec3 m = origin - a;
    const vec3 dPerp = direction - u * glm::dot(direction, u);
    const vec3 mPerp = m - u * glm::dot(m, u);
    const float qa = glm::dot(dPerp, dPerp);
    const float qb = glm::dot(mPerp, dPerp);
    const float qc = glm::dot(mPerp, mPerp) - r * r;
    const float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0.0f) {
      const float t = (-qb - std::sqrt(disc)) / qa;
      const float along = glm::dot(m + direction * t, u);
      if (t >= 0.0f && along >= 0.0f && along <= length) best = t;
    }
  }
  float t;
  if (raySphere(origin, direction, a, r, t) && t < best) best = t;
  if (length > 1e-6f && raySphere(origin, direction, b, r, t) && t < best) best = t;
  if (best > maxDistance) return false;
  distance = best;
  const vec3 point = origin + direction * best;
  normal = (point - closestOnSegment(a, b, point)) / r;
  return true;
}

}  // namespace engine::physics_detail
