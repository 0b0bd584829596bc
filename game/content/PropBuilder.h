#pragma once

#include "core/engine.h"

namespace game {

// Class building the props of a hunting ground: trees, rocks, walls, pipes and building
// facades. Each stands on the props layer, is tagged "scene" (a bullet that strikes it
// ends there) and has a collider that blocks shots, animals and the player. Props of one
// kind share their meshes and materials, so the renderer can draw them instanced.
class PropBuilder {
 public:
  PropBuilder() = delete;

  // A tree of `height` metres whose trunk foot is at `foot`; `variant` picks the crown.
  static engine::GameObject* tree(engine::Engine& engine, engine::Transform* parent, glm::vec3 foot,
                                  float height, int variant);
  // A flat-topped savanna tree: a bare trunk under a wide, thin crown.
  static engine::GameObject* acacia(engine::Engine& engine, engine::Transform* parent,
                                    glm::vec3 foot, float height, int variant);
  // A tuft of grass at `foot`: drawn near the player only, with no collider, so it stops
  // neither bullets nor anyone's feet.
  static engine::GameObject* tuft(engine::Engine& engine, engine::Transform* parent, glm::vec3 foot,
                                  glm::vec3 color, float size, float yaw);
  // Trees farther than `metres` from the camera are not drawn (0 draws them at any range).
  static void setTreeDrawDistance(float metres);
  // A boulder of about `size` metres, resting at `foot`.
  static engine::GameObject* rock(engine::Engine& engine, engine::Transform* parent, glm::vec3 foot,
                                  float size, float yaw);
  // A wall segment of `length` metres, standing at `foot`, turned by `yaw` degrees.
  static engine::GameObject* wall(engine::Engine& engine, engine::Transform* parent, glm::vec3 foot,
                                  float length, float yaw);
  // A pipe of `length` metres lying at `foot`, turned by `yaw` degrees.
  static engine::GameObject* pipe(engine::Engine& engine, engine::Transform* parent, glm::vec3 foot,
                                  float length, float yaw);
  // The front of a ruined building, standing at `foot`, turned by `yaw` degrees.
  static engine::GameObject* facade(engine::Engine& engine, engine::Transform* parent,
                                    glm::vec3 foot, float yaw);
};

}  // namespace game
