/*
 * Remembers one camera and one depth option for the whole process, with a registered reset for
 * both.
 */
#include "render/water.h"

#include "core/statics.h"

namespace engine {

namespace {

Ref<Camera> current;
bool depth = true;

const StaticReset reset{[] {
  current = nullptr;
  depth = true;
}};

}  // namespace

void Water::useCamera(Camera* camera) {
  if (!camera) return;
  current = camera;
  // The option is read only at handover, so changing it later leaves the current camera alone.
  if (depth) camera->setDepthTextureMode(DepthTextureMode::Depth);
}

Camera* Water::camera() {
  return current.get();
}

bool Water::depthOption() {
  return depth;
}

void Water::setDepthOption(bool on) {
  depth = on;
}

}  // namespace engine
