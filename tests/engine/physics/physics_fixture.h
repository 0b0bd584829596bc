#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine.h"
#include "physics/box_collider.h"
#include "physics/capsule_collider.h"
#include "physics/character_controller.h"
#include "physics/mesh_collider.h"
#include "physics/physics_world.h"
#include "physics/rigidbody.h"
#include "physics/sphere_collider.h"
#include "physics/terrain_collider.h"
#include "support/log_capture.h"

namespace engine::testing {

// A running engine with one fixed step per frame and helpers that put colliders in place.
class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() { engine.time().fixedDeltaTime = 1.0 / 60.0; }

  GameObject* object(const std::string& name, vec3 position = vec3(0.0f), int layer = 0) {
    GameObject* made = engine.createObject(name);
    made->setLayer(layer);
    made->transform()->setPosition(position);
    return made;
  }
  BoxCollider* box(const std::string& name, vec3 position, vec3 size, int layer = 0) {
    auto* collider = object(name, position, layer)->addComponent<BoxCollider>();
    collider->setSize(size);
    return collider;
  }
  SphereCollider* sphere(const std::string& name, vec3 position, float radius, int layer = 0) {
    auto* collider = object(name, position, layer)->addComponent<SphereCollider>();
    collider->setRadius(radius);
    return collider;
  }
  // A grid over [corner.x, corner.x + size] x [corner.z, corner.z + size] whose height at
  // each sample is `height(x, z)` in world coordinates.
  template <class Fn>
  TerrainCollider* terrain(vec3 corner, float size, int samples, Fn height) {
    auto* ground = object("terrain", corner, 8)->addComponent<TerrainCollider>();
    std::vector<float> heights;
    const float cell = size / float(samples - 1);
    for (int row = 0; row < samples; ++row) {
      for (int column = 0; column < samples; ++column) {
        heights.push_back(height(corner.x + column * cell, corner.z + row * cell) - corner.y);
      }
    }
    ground->setSize(vec2(size));
    ground->setHeights(samples, samples, std::move(heights));
    return ground;
  }
  TerrainCollider* flatTerrain(float height = 0.0f, float size = 100.0f) {
    return terrain(vec3(-size / 2, 0.0f, -size / 2), size, 11,
                   [height](float, float) { return height; });
  }

  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
};

// Collects log lines while alive and keeps them off stderr.
}  // namespace engine::testing
