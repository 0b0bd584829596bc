/*
 * Works in two steps: plan() shapes the terrain and picks spawn points by trial and rejection,
 * then build() turns that plan into objects. build() needs the finished plan, because props are
 * tested against its start, spawn points and sight lines and take their heights from its shape.
 * Spawn points, props and tufts each draw from their own generator derived from the layout's seed,
 * so the number of draws in one does not shift the others.
 */
#include "content/LayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "content/BorderBuilder.h"
#include "content/PropBuilder.h"
#include "core/log.h"

namespace game {

namespace {

using engine::GameObject;
using glm::vec2;
using glm::vec3;

constexpr float kDegrees = 3.14159265f / 180.0f;
// Animals are seen up to this height above their spawn point's ground.
constexpr float kAnimalSightHeight = 0.8f;

// Projects p onto the line and clamps to the segment, so a point past an end is measured to that
// end. From (0,0) to (0,10), p = (3,14) gives t = 1.4, clamped to 1, and a distance of 5. The 1e-6
// floor avoids dividing by zero when a and b coincide.
float distanceToSegment(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Keeps props off the start, the spawn points and the sight lines between them.
struct Clearance {
  const LayoutPlan& plan;
  float margin;

  // The prop's radius widens each limit: with margin 3.5, a tree of radius 3 must stand 17 m from
  // the start, 9 m from a spawn point and 6.5 m from a sight line. Props are not tested against
  // one another.
  bool allows(vec2 p, float radius) const {
    const vec2 start(plan.startPosition.x, plan.startPosition.z);
    if (glm::length(p - start) < 14.0f + radius) return false;
    for (const vec3& spawn : plan.spawnPoints) {
      const vec2 s(spawn.x, spawn.z);
      if (glm::length(p - s) < 6.0f + radius) return false;
      if (distanceToSegment(p, start, s) < margin + radius) return false;
    }
    return true;
  }
};

}  // namespace

// spawnPoints and spawnYaw grow together, one yaw for each point, so they can be read by the same
// index. The 4000 attempts bound the search when a layout has no room for all its points.
LayoutPlan LayoutBuilder::plan(const LayoutEntry& layout, float size, int resolution) {
  LayoutPlan plan;
  plan.shape = TerrainShape::of(layout, size, resolution);
  plan.startPosition = {layout.start.x, plan.shape.heightAt(layout.start.x, layout.start.y),
                        layout.start.y};
  plan.startYaw = layout.startYaw;

  std::mt19937 random(layout.seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Keeps spawn points 15 m inside the edge: 185 m from the centre on a 400 m ground.
  const float limit = size * 0.5f - 15.0f;
  // Spawn points: in front of the start, in view, and apart from each other.
  for (int attempt = 0; attempt < 4000 && int(plan.spawnPoints.size()) < layout.spawnCount;
       ++attempt) {
    const float distance = glm::mix(layout.spawnDistanceMin, layout.spawnDistanceMax, unit(random));
    const float angle =
        (layout.startYaw + (unit(random) * 2.0f - 1.0f) * layout.spawnArc) * kDegrees;
    // Yaw 0 looks along +z, so sine goes to x and cosine to z; the vec2's y holds world z.
    const vec2 at = vec2(layout.start) + vec2(std::sin(angle), std::cos(angle)) * distance;
    if (std::abs(at.x) > limit || std::abs(at.y) > limit) continue;
    const vec3 point(at.x, plan.shape.heightAt(at.x, at.y), at.y);
    const bool apart =
        std::all_of(plan.spawnPoints.begin(), plan.spawnPoints.end(),
                    [&](const vec3& other) { return glm::length(other - point) > 9.0f; });
    if (!apart || !plan.shape.clearLine(plan.eye(), point + vec3(0, kAnimalSightHeight, 0)))
      continue;
    plan.spawnPoints.push_back(point);
    const vec2 back = vec2(layout.start) - at;
    // Faces the start, then turns up to 60 degrees either way: a point due north of the start gets
    // 180, spread over 120 to 240.
    plan.spawnYaw.push_back(std::atan2(back.x, back.y) / kDegrees + (unit(random) - 0.5f) * 120.0f);
  }
  // Too few points only cause a warning, so users of the plan must go by the size of spawnPoints,
  // not by spawnCount.
  if (int(plan.spawnPoints.size()) < layout.spawnCount) {
    engine::Log::warning("layout '{}' found only {} of its {} spawn points in view of the start",
                         layout.name, plan.spawnPoints.size(), layout.spawnCount);
  }
  return plan;
}

namespace {

// Grass tufts around the player's start, where the ground is seen up close; farther out
// they would be too small to see.
void scatterTufts(engine::Engine& engine, GameObject& props, const LayoutPlan& plan,
                  const GroundLook& ground, unsigned seed) {
  constexpr int kTufts = 160;
  constexpr float kNearest = 2.0f;
  constexpr float kFarthest = 40.0f;
  std::mt19937 random(seed * 104729u + 3u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Blades are thin and catch little light, so they are painted lighter than the ground.
  const glm::vec3 shades[] = {ground.grass * 1.6f, ground.grass * 1.35f,
                              glm::mix(ground.grass, ground.dirt, 0.4f) * 1.5f};
  for (int i = 0; i < kTufts; ++i) {
    const float angle = unit(random) * 6.2831853f;
    // The square root spreads tufts evenly over the area instead of crowding them at the centre: a
    // draw of 0.25 gives 0.5 and a reach of 21 m.
    const float reach = kNearest + (kFarthest - kNearest) * std::sqrt(unit(random));
    const float x = plan.startPosition.x + std::cos(angle) * reach;
    const float z = plan.startPosition.z + std::sin(angle) * reach;
    // The lightening factors can push a channel above 1, hence the clamp.
    const glm::vec3 shade = glm::clamp(shades[i % 3], glm::vec3(0.0f), glm::vec3(1.0f));
    PropBuilder::tuft(engine, props.transform(), {x, plan.shape.heightAt(x, z) - 0.05f, z}, shade,
                      0.7f + 0.8f * unit(random), 360.0f * unit(random));
  }
}

}  // namespace

GameObject* LayoutBuilder::build(engine::Engine& engine, const LayoutEntry& layout,
                                 const LayoutPlan& plan, engine::Transform* parent) {
  GameObject* root = engine.createObject(layout.name, parent);
  // Switched off before anything is added, so the layout is filled while inactive.
  root->setActive(false);
  const GroundLook ground = GroundLook::named(layout.ground);
  TerrainBuilder::build(engine, plan.shape, root->transform(), ground);

  GameObject* props = engine.createObject("Props", root->transform());
  std::mt19937 random(layout.seed * 7919u + 17u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float half = plan.shape.size * 0.5f - 4.0f;
  const Clearance clearance{plan, 3.5f};
  // Tries random spots until one passes the clearance test. After 40 misses it returns nothing and
  // the caller skips that prop, so the layout's counts are upper limits.
  auto place = [&](float radius, int tries = 40) -> std::optional<vec3> {
    for (int i = 0; i < tries; ++i) {
      const vec2 p((unit(random) * 2.0f - 1.0f) * half, (unit(random) * 2.0f - 1.0f) * half);
      if (clearance.allows(p, radius)) return vec3(p.x, plan.shape.heightAt(p.x, p.y), p.y);
    }
    return std::nullopt;
  };
  for (int i = 0; i < layout.trees; ++i) {
    if (auto foot = place(3.0f)) {
      // Sunk a little, since a flat base on sloping ground would show a gap on the low side.
      const vec3 at = *foot - vec3(0, 0.2f, 0);
      const float height = 8.0f + 6.0f * unit(random);
      if (layout.treeStyle == "acacia") {
        PropBuilder::acacia(engine, props->transform(), at, height * 0.8f, i);
      } else {
        // Pine woods are pines only; mixed woods alternate pines and broadleaves.
        PropBuilder::tree(engine, props->transform(), at, height,
                          layout.treeStyle == "pine" ? 2 * i : i);
      }
    }
  }
  for (int i = 0; i < layout.rocks; ++i) {
    // Drawn before the spot is sought, because the rock's size is also its clearance radius.
    const float size = 0.8f + 2.5f * unit(random);
    if (auto foot = place(size))
      PropBuilder::rock(engine, props->transform(), *foot, size, 360.0f * unit(random));
  }
  // The radii of the long props cover half their length at any yaw: 7 m for a 10 m wall, 9 m for a
  // 16 m pipe, 8 m for a 12 m facade.
  for (int i = 0; i < layout.walls; ++i) {
    if (auto foot = place(7.0f))
      PropBuilder::wall(engine, props->transform(), *foot - vec3(0, 0.3f, 0), 10.0f,
                        360.0f * unit(random));
  }
  for (int i = 0; i < layout.pipes; ++i) {
    if (auto foot = place(9.0f))
      PropBuilder::pipe(engine, props->transform(), *foot, 16.0f, 360.0f * unit(random));
  }
  for (int i = 0; i < layout.facades; ++i) {
    if (auto foot = place(8.0f))
      PropBuilder::facade(engine, props->transform(), *foot - vec3(0, 0.3f, 0),
                          360.0f * unit(random));
  }

  scatterTufts(engine, *props, plan, ground, layout.seed);

  BorderBuilder::groundEdges(engine, plan.shape, root->transform());
  if (layout.failZone)
    BorderBuilder::failZone(engine, *layout.failZone, plan.shape, root->transform());
  return root;
}

}  // namespace game
