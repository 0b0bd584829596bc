#include "content/WaterBuilder.h"

#include <cmath>

#include "actioncam/action_bullet.h"
#include "core/log.h"
#include "physics/box_collider.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"
#include "state/Layers.h"

namespace game {

namespace {

using glm::vec2;
using glm::vec3;

constexpr float kDegrees = 3.14159265f / 180.0f;
// The shore fades in over this much water depth (metres).
constexpr float kFadeDepth = 0.6f;
// Grid cells along each side of a body of water.
constexpr int kCells = 48;
// Blended after the opaque ground it lies on.
constexpr int kWaterQueue = 2900;
// How far from a spawn point or the start a body of water must stay.
constexpr float kKeepClear = 6.0f;

// The point `local` (along the water's own axes) in world x, z.
vec2 toWorld(const WaterEntry& water, vec2 local) {
  const float a = water.yaw * kDegrees;
  return water.center + vec2(local.x * std::cos(a) + local.y * std::sin(a),
                             -local.x * std::sin(a) + local.y * std::cos(a));
}

// Whether the world point `p` lies inside the water's ellipse grown by `margin` metres.
bool covers(const WaterEntry& water, vec2 p, float margin) {
  const float a = water.yaw * kDegrees;
  const vec2 d = p - water.center;
  const vec2 local(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
  const vec2 half = water.size * 0.5f + vec2(margin);
  return (local.x * local.x) / (half.x * half.x) + (local.y * local.y) / (half.y * half.y) <= 1.0f;
}

// The surface as a grid at `level`, each vertex's alpha its depth below the surface up to
// kFadeDepth, falling to 0 at the rim of the ellipse; dry cells are left out.
std::shared_ptr<engine::Mesh> surface(const WaterEntry& water, const TerrainShape& ground,
                                      float level) {
  std::vector<vec3> vertices;
  std::vector<engine::Color> colors;
  std::vector<float> wet;
  const vec2 half = water.size * 0.5f;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const vec2 local(-half.x + water.size.x * float(i) / kCells,
                       -half.y + water.size.y * float(j) / kCells);
      const vec2 at = toWorld(water, local);
      const float rim = std::sqrt((local.x * local.x) / (half.x * half.x) +
                                  (local.y * local.y) / (half.y * half.y));
      const float edge = std::clamp((1.0f - rim) / 0.15f, 0.0f, 1.0f);
      const float depth =
          std::clamp((level - ground.heightAt(at.x, at.y)) / kFadeDepth, 0.0f, 1.0f);
      const float alpha = depth * edge;
      vertices.emplace_back(at.x - water.center.x, 0.0f, at.y - water.center.y);
      colors.emplace_back(1.0f, 1.0f, 1.0f, alpha);
      wet.push_back(alpha);
    }
  }
  std::vector<std::uint32_t> indices;
  const auto index = [](int i, int j) { return std::uint32_t(j * (kCells + 1) + i); };
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      const std::uint32_t corners[4] = {index(i, j), index(i + 1, j), index(i + 1, j + 1),
                                        index(i, j + 1)};
      bool any = false;
      for (std::uint32_t c : corners) any |= wet[c] > 0.0f;
      if (!any) continue;
      for (int k : {0, 2, 1, 0, 3, 2}) indices.push_back(corners[k]);
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("water");
  const std::size_t count = vertices.size();
  mesh->setVertices(std::move(vertices));
  mesh->setNormals(std::vector<vec3>(count, vec3(0, 1, 0)));
  mesh->setColors(std::move(colors));
  mesh->setIndices(std::move(indices));
  return mesh;
}

std::shared_ptr<engine::Material> waterMaterial(std::shared_ptr<engine::Texture> surrounding) {
  auto material = std::make_shared<engine::Material>("Water");
  material->setName("water");
  material->setColor({0.08f, 0.2f, 0.24f, 1.0f});
  material->setTexture("_Cube", std::move(surrounding));
  material->setFloat("_ReflectAmount", 0.8f);
  material->setFloat("_Water", 1.0f);
  material->setFloat("_FadeDepth", kFadeDepth);
  material->setRenderQueue(kWaterQueue);
  return material;
}

}  // namespace

void WaterBuilder::build(engine::Engine& engine, engine::GameObject& layout,
                         const LayoutEntry& entry, const LayoutPlan& plan,
                         std::shared_ptr<engine::Texture> surrounding) {
  if (entry.water.empty()) return;
  const auto material = waterMaterial(std::move(surrounding));
  int made = 0;
  for (const WaterEntry& water : entry.water) {
    bool clear = !covers(water, {plan.startPosition.x, plan.startPosition.z}, kKeepClear);
    for (const vec3& spawn : plan.spawnPoints)
      clear &= !covers(water, {spawn.x, spawn.z}, kKeepClear);
    if (!clear) {
      engine::Log::warning("layout '{}': water {} would cover the start or a spawn point; left out",
                           entry.name, made);
      continue;
    }
    const float level = plan.shape.heightAt(water.center.x, water.center.y) + water.depth;
    engine::GameObject* body = engine.createObject("Water", layout.transform());
    body->setLayer(Layers::kWater);
    body->transform()->setPosition({water.center.x, level, water.center.y});
    auto* renderer = body->addComponent<engine::MeshRenderer>();
    renderer->setMesh(surface(water, plan.shape, level));
    renderer->setSharedMaterial(material);
    renderer->setCastShadows(false);
    // The volume the navigation mesh keeps animals out of; nothing that casts rays sees it.
    engine::GameObject* volume = engine.createObject("WaterVolume", body->transform());
    volume->setLayer(Layers::kWater);
    volume->transform()->setLocalEulerAngles({0, water.yaw, 0});
    auto* box = volume->addComponent<engine::BoxCollider>();
    box->setSize({water.size.x, 4.0f, water.size.y});
    ++made;
  }
}

void WaterBuilder::letBulletsThrough(engine::Engine& engine) {
  for (engine::ActionBullet* bullet : engine.findObjectsOfType<engine::ActionBullet>(true)) {
    bullet->layerMask &= ~(1u << Layers::kWater);
  }
}

}  // namespace game
