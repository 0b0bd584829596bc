#include "services/camera_noise.h"

#include <algorithm>

#include <stb_perlin.h>

#include "core/random.h"

namespace engine {

float perlinNoise(float x, float y) {
  // stb gives the signed classic noise in about -1 to 1 (no wrapping with periods of 0).
  const float signedNoise = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
  return std::clamp(signedNoise * 0.5f + 0.5f, 0.0f, 1.0f);
}

NoiseSource::NoiseSource(float speed) : point_(Random::value(), Random::value()), speed_(speed) {}

float NoiseSource::read(float frameTime) {
  point_ += glm::vec2(speed_ * frameTime);
  return 2.0f * perlinNoise(point_.x, point_.y) - 1.0f;
}

}  // namespace engine
