#pragma once

#include <glm/glm.hpp>

namespace engine {

// Classic 2-D Perlin noise of (x, y), in 0 to 1 (0.5 on every whole-number lattice point).
float perlinNoise(float x, float y);

// Class representing one smooth noise walk for camera effects: a seed point in the noise
// plane that moves by `speed` units per second of the frame time it is read with. Each
// reading returns a smooth value in about -1 to 1; two sources with their own seeds wander
// independently.
class NoiseSource {
 public:
  // A walk starting at a random point with both coordinates in 0 to 1 (the engine's seeded
  // generator picks it).
  explicit NoiseSource(float speed);
  // A walk starting at `seed`, for callers that pick their own.
  NoiseSource(glm::vec2 seed, float speed) : point_(seed), speed_(speed) {}

  // Moves the point by speed x `frameTime` along both axes, then reads 2 x noise - 1 there.
  float read(float frameTime);

  glm::vec2 point() const { return point_; }
  float speed() const { return speed_; }

 private:
  glm::vec2 point_;
  float speed_;
};

}  // namespace engine
