#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The one seeded random generator of the process. A seed makes whole runs reproducible.
class Random {
 public:
  static void seed(std::uint64_t seed);
  // An integer in [min, max); an empty range (max <= min) returns min.
  static int range(int min, int max);
  // A real number in [min, max], both ends included.
  static float range(float min, float max);
  // A real number in [0, 1], both ends included.
  static float value();
  // A uniformly distributed rotation.
  static glm::quat rotation();
  // A point inside the unit sphere / unit circle, uniformly distributed.
  static glm::vec3 insideUnitSphere();
  static glm::vec2 insideUnitCircle();
  // The raw 64-bit draw, for engine modules.
  static std::uint64_t next();
};

}  // namespace engine
