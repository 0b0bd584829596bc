/*
 * Dresses the level for snow or forest once, when the handler is created, choosing by the static
 * Snow flag, which therefore has to be set before then. Snow swaps materials group by group and
 * takes scope reflection 0; forest switches on the rain and forest sound objects and takes
 * reflection 1. Being static, the flag outlives the handler until it is written again or the
 * static reset clears it.
 */
#include "level/Game_Handler.h"

#include <utility>

#include "audio/audio.h"
#include "core/log.h"
#include "core/statics.h"

namespace game {

bool Game_Handler::Snow = false;

namespace {

// Lives in this file so that any use of the flag links the reset in too.
const engine::StaticReset reset{[] {
  Game_Handler::Snow = false;
  Game_Handler::instance = nullptr;
}};

void dressGroup(const Game_Handler::Renderers& group,
                const std::shared_ptr<engine::Material>& material) {
  // A group whose material is not assigned keeps the one it has.
  if (!material) return;
  for (const auto& renderer : group) {
    if (renderer) renderer->setSharedMaterial(material);
  }
}

}  // namespace

void Game_Handler::onCreate() {
  instance = this;
  // The menu's loader paused the sound while the level loaded.
  engine::Audio::setPaused(false);
  if (Snow) {
    dressForSnow();
  } else {
    dressForForest();
  }
}

void Game_Handler::dressForSnow() {
  setScopeReflection(0);
  // Pairs hold pointers, so neither the renderer lists nor the shared pointers are copied.
  const std::pair<const Renderers*, const std::shared_ptr<engine::Material>*> groups[] = {
      {&CliffMesh, &SnowCliff},
      {&DirtEdgeMesh, &SnowDirtEdge},
      {&GroundBrushMesh, &SnowGroudBrush},
      {&TreeMesh, &SnowTrees},
      {&WallMesh, &SnowWallRoof},
      {&PipeMesh, &SnowPiper},
      {&TerrainMesh, &SnowTerrain},
      {&TexFasedMesh, &SnowTexFased}};
  for (const auto& [group, material] : groups) dressGroup(*group, *material);
}

void Game_Handler::dressForForest() {
  if (Raining) Raining->setActive(true);
  if (ForestSound) ForestSound->setActive(true);
  setScopeReflection(1);
}

void Game_Handler::setScopeReflection(std::size_t entry) {
  if (!ScopeMaterial) return;
  // With a single reflection given, forest's entry 1 is out of range: the scope keeps its current
  // texture and the log says why.
  if (entry >= ScopeCupemap.size()) {
    engine::Log::warning("Game_Handler: no scope reflection {} ({} given)", entry,
                         ScopeCupemap.size());
    return;
  }
  ScopeMaterial->setTexture("_Cube", ScopeCupemap[entry]);
}

}  // namespace game
