#pragma once

#include <memory>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "render/material.h"
#include "render/renderer.h"
#include "render/texture.h"

namespace game {

// Class representing the environment controller of the play scene. The scene is built in its
// forest look; when the player chose snow, this dresses it for snow as the scene loads: the
// eight renderer groups take their snow materials and the rifle scope reflects the snowy
// cube map. In the forest it switches the rain and the forest sound on and gives the scope
// the forest reflection, leaving every renderer as the scene made it.
class Game_Handler : public engine::Behaviour {
  ENGINE_COMPONENT(Game_Handler)

  // The chosen environment: true for snow, false for the forest. Written by the mission
  // selection, kept for the whole process, not saved.
  static bool Snow;
  // The live environment controller, set when it is created.
  static inline engine::Ref<Game_Handler> instance;

  using Renderers = std::vector<engine::Ref<engine::Renderer>>;
  // The eight renderer groups that change with the environment.
  Renderers CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh, TerrainMesh,
      TexFasedMesh;
  // The snow material of each group, in the same order.
  std::shared_ptr<engine::Material> SnowCliff, SnowDirtEdge, SnowGroudBrush, SnowTrees,
      SnowWallRoof, SnowPiper, SnowTerrain, SnowTexFased;
  // The rain effect and the forest ambience, switched on in the forest.
  engine::Ref<engine::GameObject> Raining;
  engine::Ref<engine::GameObject> ForestSound;
  // The scope lens material; its "_Cube" reflection is set here.
  std::shared_ptr<engine::Material> ScopeMaterial;
  // Entry 0 the snow reflection, entry 1 the forest reflection.
  std::vector<std::shared_ptr<engine::Texture>> ScopeCupemap;

 protected:
  void onCreate() override;

 private:
  void dressForSnow();
  void dressForForest();
  void setScopeReflection(std::size_t entry);
};

}  // namespace game
