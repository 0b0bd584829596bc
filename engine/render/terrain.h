#pragma once

#include "core/component.h"

namespace engine {

// Class representing the draw distances of a landscape: how far from the camera (metres)
// its small detail objects (grass, brush), its trees, the flat billboards that stand in for
// far trees and its full-detail ground textures are drawn. The graphics presets change
// them; the drawing reads them from the render views. The ground itself is drawn by a
// mesh renderer on the same object.
class Terrain final : public Component {
  ENGINE_COMPONENT(Terrain)
  Terrain() = default;

  float detailObjectDistance = 80.0f;
  float treeDistance = 2000.0f;
  float treeBillboardDistance = 50.0f;
  float basemapDistance = 1000.0f;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
