/*
 * Signs the terrain in when enabled, creating the render system if needed, and out when disabled,
 * without creating one.
 */
#include "render/terrain.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "render/render_system.h"

namespace engine {

void Terrain::onEnable() {
  RenderSystem::of(gameObject()->engine()).add(this);
}

void Terrain::onDisable() {
  if (RenderSystem* system = gameObject()->engine().system<RenderSystem>()) system->remove(this);
}

}  // namespace engine
