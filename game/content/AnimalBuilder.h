#pragma once

#include <vector>

#include "content/GameData.h"
#include "core/engine.h"

namespace game {

// Class building the procedural animals of the roster: a "Model" pivot drawn by one smooth
// skinned body (the kind's near and far meshes, shared by every animal of the kind) over
// the skeleton of its body plan, one object per bone named as the plan names it, hanging
// from a "Stance" pivot that sets a live animal's feet on the ground (FootPlacement); zone
// colliders on the bones, tagged "Head", "Brain" (within the drawn head), "Body", "Heart"
// and "Lungs" (within the drawn body, each reachable by a shot from the side), so they move
// with the flesh round them; the clips "Idle", "Run", "Walk" and "deer_died"; and dead-body
// templates that share the model but have no colliders and lie down when copied.
class AnimalBuilder {
 public:
  AnimalBuilder() = delete;

  // Dead-body templates per kind: a death index picks one (0 body hit, 2 vital hit).
  static constexpr int kDeadBodyCount = 3;

  // An inactive dead-body template for each death index, children of `parent`.
  static std::vector<engine::GameObject*> buildDeadBodies(engine::Engine& engine,
                                                          const AnimalKind& kind,
                                                          engine::Transform* parent);
  // The kind's inactive animal template under `parent`, tagged "Enemy", with its zones,
  // clips and its hit points.
  static engine::GameObject* buildTemplate(engine::Engine& engine, const AnimalKind& kind,
                                           engine::Transform* parent,
                                           const std::vector<engine::GameObject*>& deadBodies);
  // The pivot under "Model" the skeleton hangs from.
  static constexpr const char* kStance = "Stance";
  // Below this share of the view's height a body is drawn with its far mesh.
  static constexpr float kFarScreenShare = 0.12f;
  // The model alone (parts, renderers and, when asked, zone colliders) under `root`.
  static void buildModel(engine::Engine& engine, const AnimalKind& kind, engine::GameObject& root,
                         bool withColliders);
};

}  // namespace game
