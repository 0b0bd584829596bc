#pragma once

#include "render/camera_filter.h"
#include "render/color.h"

namespace engine {

// Class representing a colour wash over a camera's picture (thermal vision): each pixel
// moves toward `color` multiplied by the pixel's brightness, by `strength` (0 none, 1 all).
class ColorTintFilter final : public CameraFilter {
  ENGINE_COMPONENT(ColorTintFilter)
  ColorTintFilter() = default;

  Color color{1.0f, 0.35f, 0.1f, 1.0f};
  float strength = 1.0f;
};

}  // namespace engine
