/*
 * Turns a layout's seed and hill height into a square grid of heights, answers height and
 * line-of-sight queries on it, and makes the ground object from it. The shape must be made first,
 * because the queries and the build step read the same height array. The collider, the drawn
 * triangles and the height query split each cell along the same diagonal, so what is seen, hit and
 * computed agree. Colours are worked out per vertex from local slope and noise.
 */
#include "content/TerrainBuilder.h"

#include <algorithm>
#include <cmath>

#include <stb_perlin.h>

#include "content/MeshShapes.h"
#include "content/TreeDrawDistance.h"
#include "physics/terrain_collider.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/terrain.h"
#include "state/Layers.h"

namespace game {

namespace {

// Eases from 0 to 1 between the edges and stays flat outside them; smoothstep(6, 30, 18) has t =
// 0.5 and gives 0.5. The edges must differ, as their difference is the divisor.
float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// The resolution must be at least 2, since the cell size divides by resolution - 1. The same
// layout, size and resolution give the same heights.
TerrainShape TerrainShape::of(const LayoutEntry& layout, float size, int resolution) {
  TerrainShape shape;
  shape.size = size;
  shape.resolution = resolution;
  shape.heights.resize(std::size_t(resolution) * std::size_t(resolution));
  // Shifts the noise along x per seed; the remainder keeps the offset small enough for floats to
  // hold the fine steps between samples. Seed 1000 gives 3.
  const float offset = float(layout.seed % 997);
  const float cell = size / float(resolution - 1);
  for (int row = 0; row < resolution; ++row) {
    for (int column = 0; column < resolution; ++column) {
      const float x = -size * 0.5f + float(column) * cell;
      const float z = -size * 0.5f + float(row) * cell;
      float h = stb_perlin_fbm_noise3(x / 140.0f + offset, 0.5f, z / 140.0f, 2.0f, 0.5f, 4);
      // Centres the noise on 0.5. Four octaves can add up to more than 1, and nothing clamps the
      // result.
      h = h * 0.5f + 0.5f;
      // The start sits on a low rise with a gentle slope down into the hunting ground.
      const float toStart = glm::length(glm::vec2(x, z) - layout.start);
      // Full within 6 m of the start and gone beyond 30 m.
      const float rise = 1.0f - smoothstep(6.0f, 30.0f, toStart);
      // The hills grow toward the rim, so the middle stays open for long shots.
      const float rim = smoothstep(90.0f, 190.0f, std::max(std::abs(x), std::abs(z)));
      // With hills 10 and h 0.5, this is 1.75 m in the middle and 5 m beyond 190 m.
      const float height = layout.hills * h * (0.35f + 0.65f * rim);
      shape.heights[std::size_t(row * resolution + column)] =
          glm::mix(height, 3.0f + layout.hills * 0.3f, rise);
    }
  }
  return shape;
}

float TerrainShape::heightAt(float x, float z) const {
  const float cell = size / float(resolution - 1);
  // Points outside the ground read the height of its nearest edge.
  const float fx = std::clamp((x + size * 0.5f) / cell, 0.0f, float(resolution - 1));
  const float fz = std::clamp((z + size * 0.5f) / cell, 0.0f, float(resolution - 1));
  // Stops one short of the last sample so that c + 1 and r + 1 stay inside the grid. At the far
  // edge of a 129-sample grid fx is 128, so c is 127 and u is 1.
  const int c = std::min(int(fx), resolution - 2);
  const int r = std::min(int(fz), resolution - 2);
  const float u = fx - float(c);
  const float v = fz - float(r);
  auto at = [&](int cc, int rr) { return heights[std::size_t(rr * resolution + cc)]; };
  // The same two triangles per cell as the collider: split from (c + 1, r) to (c, r + 1).
  if (u + v <= 1.0f) {
    return at(c, r) + (at(c + 1, r) - at(c, r)) * u + (at(c, r + 1) - at(c, r)) * v;
  }
  // Measured from the opposite corner; where u + v is 1, both formulas give the same height, so
  // the surface has no step at the diagonal.
  return at(c + 1, r + 1) + (at(c, r + 1) - at(c + 1, r + 1)) * (1.0f - u) +
         (at(c + 1, r) - at(c + 1, r + 1)) * (1.0f - v);
}

bool TerrainShape::clearLine(glm::vec3 from, glm::vec3 to, float margin) const {
  const float length = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
  // About one sample per metre of horizontal distance, and at least the midpoint for short or
  // steep lines. Both ends are skipped, so an end resting on the ground does not block the line.
  const int steps = std::max(2, int(length / 1.0f));
  for (int i = 1; i < steps; ++i) {
    const glm::vec3 p = glm::mix(from, to, float(i) / float(steps));
    if (heightAt(p.x, p.z) > p.y - margin) return false;
  }
  return true;
}

GroundLook GroundLook::named(const std::string& name) {
  GroundLook look;
  if (name == "dry") {
    // Savanna: straw-coloured grass over pale dusty earth.
    look.grass = {0.62f, 0.56f, 0.30f};
    look.dirt = {0.60f, 0.47f, 0.30f};
    look.patches = 0.45f;
  } else if (name == "red") {
    look.grass = {0.50f, 0.46f, 0.24f};
    look.dirt = {0.58f, 0.33f, 0.20f};
    look.rock = {0.52f, 0.38f, 0.30f};
    look.patches = 0.7f;
  } else if (name == "dark") {
    // Forest floor: deep green with needle-brown patches.
    look.grass = {0.18f, 0.32f, 0.12f};
    look.dirt = {0.27f, 0.21f, 0.13f};
    look.patches = 0.4f;
  } else if (name == "rock") {
    look.grass = {0.40f, 0.42f, 0.28f};
    look.dirt = {0.50f, 0.47f, 0.42f};
    look.rock = {0.52f, 0.51f, 0.49f};
    look.patches = 0.8f;
  }
  return look;
}

glm::vec3 GroundLook::colorAt(float slope, float patchNoise) const {
  // Caps how strongly patches blend to dirt: at 0.45, even the highest noise gives 45 percent dirt
  // on flat ground.
  const float bare = smoothstep(-0.05f, 0.3f, patchNoise) * patches;
  // Taking the larger of the two keeps the blend within 0 to 1; rock goes on last, so it covers
  // both on steep slopes.
  glm::vec3 color = glm::mix(grass, dirt, std::max(bare, smoothstep(0.25f, 0.5f, slope)));
  return glm::mix(color, rock, smoothstep(0.5f, 0.9f, slope));
}

engine::GameObject* TerrainBuilder::build(engine::Engine& engine, const TerrainShape& shape,
                                          engine::Transform* parent, const GroundLook& look) {
  engine::GameObject* ground = engine.createObject("Terrain", parent);
  ground->setTag("scene");
  ground->setLayer(Layers::kTerrain);
  const float half = shape.size * 0.5f;
  // Mesh vertices count from 0 at one corner, so the object moves back by half a side to centre
  // the ground on the origin, as heightAt expects.
  ground->transform()->setPosition({-half, 0.0f, -half});

  auto* collider = ground->addComponent<engine::TerrainCollider>();
  collider->setHeights(shape.resolution, shape.resolution, shape.heights);
  collider->setSize({shape.size, shape.size});
  auto* distances = ground->addComponent<engine::Terrain>();
  ground->addComponent<TreeDrawDistance>()->terrain = distances;

  // The drawn ground: one vertex per sample, coloured grass, dirt or rock.
  const int n = shape.resolution;
  const float cell = shape.size / float(n - 1);
  std::vector<glm::vec3> vertices;
  std::vector<engine::Color> colors;
  vertices.reserve(std::size_t(n * n));
  colors.reserve(std::size_t(n * n));
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      const float h = shape.heights[std::size_t(row * n + column)];
      vertices.emplace_back(float(column) * cell, h, float(row) * cell);
      const float right = shape.heights[std::size_t(row * n + std::min(column + 1, n - 1))];
      const float up = shape.heights[std::size_t(std::min(row + 1, n - 1) * n + column)];
      // The steeper of the rises to the next column and row; a 2.5 m rise over a 3.125 m cell is
      // 0.8. On the last column or row the neighbour is the sample itself, so that direction
      // counts as flat.
      const float slope = std::max(std::abs(right - h), std::abs(up - h)) / cell;
      // Patches of earth some twenty metres across, and fine noise so that large flats do
      // not look painted.
      const float patch =
          stb_perlin_noise3(float(column) * 0.07f, 1.7f, float(row) * 0.07f, 0, 0, 0);
      glm::vec3 color = look.colorAt(slope, patch);
      color *= 0.88f +
               0.12f * stb_perlin_noise3(float(column) * 0.45f, 0.0f, float(row) * 0.45f, 0, 0, 0);
      colors.emplace_back(color, 1.0f);
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(std::size_t((n - 1) * (n - 1) * 6));
  for (int row = 0; row + 1 < n; ++row) {
    for (int column = 0; column + 1 < n; ++column) {
      const auto a = std::uint32_t(row * n + column);
      const auto b = a + 1;
      const auto c = a + std::uint32_t(n);
      const auto d = c + 1;
      // Wound so that the faces point up, with the shared edge from b to c matching the split in
      // heightAt. With 129 samples the first cell uses 0, 129, 1 and 1, 129, 130.
      for (std::uint32_t i : {a, c, b, b, c, d}) indices.push_back(i);
    }
  }
  auto mesh = std::make_shared<engine::Mesh>("terrain");
  mesh->setVertices(std::move(vertices));
  mesh->setIndices(std::move(indices));
  mesh->setColors(std::move(colors));
  // Needs the vertices and indices already set.
  mesh->recalculateNormals();
  auto* renderer = ground->addComponent<engine::MeshRenderer>();
  renderer->setMesh(std::move(mesh));
  auto material = std::make_shared<engine::Material>("Terrain");
  material->setName("ground");
  renderer->setSharedMaterial(std::move(material));
  renderer->setCastShadows(false);
  return ground;
}

}  // namespace game
