#pragma once

#include <glm/glm.hpp>

#include "render/camera_filter.h"

namespace engine {

// Class representing a zoom blur of a camera's picture (speed lines in bullet time): each
// pixel is smeared along the line to `center`, more the farther it is from it.
class RadialBlurFilter final : public CameraFilter {
  ENGINE_COMPONENT(RadialBlurFilter)
  RadialBlurFilter() = default;

  // Length of the smear as a fraction of the distance to the centre (0 to 1).
  float strength = 0.1f;
  // Centre of the blur as a fraction of the viewport (0.5, 0.5 is the middle).
  glm::vec2 center{0.5f, 0.5f};
  // Samples taken along the smear; more is smoother and slower.
  int sampleCount = 8;
};

}  // namespace engine
