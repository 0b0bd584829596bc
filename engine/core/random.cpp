/*
 * Draws every number from one 64-bit Mersenne Twister, so results depend on the seed and on the
 * order of calls: an extra draw anywhere shifts all that follow.
 */
#include "core/random.h"

#include <cmath>
#include <random>

#include "core/statics.h"

namespace engine {

namespace {

constexpr std::uint64_t kDefaultSeed = 0x5C0FE4u;

std::mt19937_64& generator() {
  static std::mt19937_64 engine(kDefaultSeed);
  return engine;
}

// A real number in [0, 1], both ends included.
double unitClosed() {
  // The top 53 bits fit a double exactly, and scaling by 2^53 - 1 instead of 2^53 lets the largest
  // draw reach 1.
  constexpr double kScale = 1.0 / double((std::uint64_t(1) << 53) - 1);
  return double(generator()() >> 11) * kScale;
}

const StaticReset resetRandom{[] { generator().seed(kDefaultSeed); }};

}  // namespace

void Random::seed(std::uint64_t seed) {
  generator().seed(seed);
}

std::uint64_t Random::next() {
  return generator()();
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow an int. For range(2, 5) the span is 3, giving 2,
  // 3 or 4; the early return keeps it above zero.
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  return int(std::int64_t(min) + std::int64_t(generator()() % span));
}

float Random::range(float min, float max) {
  return float(double(min) + (double(max) - double(min)) * unitClosed());
}

float Random::value() {
  return float(unitClosed());
}

glm::quat Random::rotation() {
  // Shoemake's method: uniform over the rotation group.
  const double u1 = unitClosed();
  const double u2 = unitClosed() * 2.0 * M_PI;
  const double u3 = unitClosed() * 2.0 * M_PI;
  const double a = std::sqrt(1.0 - u1);
  const double b = std::sqrt(u1);
  return glm::normalize(glm::quat(float(b * std::cos(u3)), float(a * std::sin(u2)),
                                  float(a * std::cos(u2)), float(b * std::sin(u3))));
}

glm::vec3 Random::insideUnitSphere() {
  // Draws from the enclosing cube until a point falls inside, which about 52% do, so the number of
  // draws used varies from call to call.
  for (;;) {
    const glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    const glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
