#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "render/terrain.h"

namespace game {

// Class keeping the hunting ground's trees to the terrain's tree distance: whenever the
// distance changes (the graphics presets change it), trees beyond it stop being drawn.
class TreeDrawDistance final : public engine::Behaviour {
  ENGINE_COMPONENT(TreeDrawDistance)

  engine::Ref<engine::Terrain> terrain;

 protected:
  void onStart() override;
  void update() override;

 private:
  float applied_ = -1.0f;
};

}  // namespace game
