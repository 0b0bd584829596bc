#include "content/CoatPattern.h"

#include <cmath>
#include <vector>

namespace game {

namespace {

// A repeatable hash of a whole-number cell, in [0, 1).
float hash(glm::ivec3 cell) {
  std::uint32_t h = std::uint32_t(cell.x) * 73856093u ^ std::uint32_t(cell.y) * 19349663u ^
                    std::uint32_t(cell.z) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffffu) / float(0x1000000);
}

// Stripes across the body: bands along its length, wavy over the flank, thinning toward
// the belly. `bands` is the number of stripes per metre.
bool striped(glm::vec3 p, float bands, float height) {
  const float wave = std::sin(p.y * 9.0f) * 0.35f + std::sin(p.x * 5.0f) * 0.2f;
  const float phase = std::sin((p.z * bands + wave) * 6.2831853f);
  const float belly = glm::clamp((p.y - height * 0.45f) / (height * 0.5f), 0.0f, 1.0f);
  return phase > 0.55f - belly * 0.4f;
}

// Round spots on a jittered grid, `size` metres apart.
bool spotted(glm::vec3 p, float size) {
  const glm::vec3 q = p / size;
  const glm::ivec3 cell(glm::floor(q));
  const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.3f + 0.4f * hash(cell),
                                                       0.3f + 0.4f * hash(cell + glm::ivec3(7)),
                                                       0.3f + 0.4f * hash(cell + glm::ivec3(13)));
  return glm::distance(q, centre) < 0.28f;
}

}  // namespace

glm::vec3 CoatPattern::colorAt(const AnimalKind& kind, glm::vec3 point) {
  glm::vec3 coat = kind.color;
  // Countershading: the back darker, the belly paler, as on almost every wild animal.
  const float height = std::max(kind.height, 0.1f);
  const float up = glm::clamp(point.y / height, 0.0f, 1.2f);
  coat *= 0.86f + 0.2f * up;
  const float belly = glm::clamp((height * 0.62f - point.y) / (height * 0.25f), 0.0f, 1.0f);
  coat = glm::mix(coat, glm::mix(coat, glm::vec3(0.95f, 0.92f, 0.85f), 0.45f), belly * 0.6f);
  if (kind.has("stripes")) {
    // Black bands on a white coat (a zebra) are closer than a tiger's.
    const float bands = kind.accent.r < 0.08f && kind.color.r > 0.9f ? 3.2f : 2.4f;
    if (striped(point, bands, height)) return kind.accent;
  }
  if (kind.has("spots") && spotted(point, 0.11f)) return kind.accent;
  if (kind.plan == "biped" && striped(point, 1.1f, height)) {
    // The dinosaurs' dark bands across the back and tail.
    coat = glm::mix(coat, kind.accent * 0.6f, 0.55f);
  }
  if (kind.has("trunk") || kind.has("horn")) {
    // Thick hide, creased in folds round the legs and body.
    const float fold = std::sin(point.y * 26.0f + std::sin(point.z * 9.0f) * 2.5f) *
                       std::sin(point.z * 17.0f + point.x * 11.0f);
    coat *= 0.9f + 0.1f * fold;
  }
  if (kind.plan == "snake") {
    // Scales in rows, and the pale spectacle mark on the front of the hood.
    const glm::ivec3 scale(glm::floor(point / 0.025f));
    coat *= 0.88f + 0.12f * hash(scale);
    const float radius = kind.width * 0.5f;
    const float hoodFront = kind.length * 0.055f + radius * 0.15f;
    const float mark = kind.height - radius * 2.8f;
    if (point.z > hoodFront && std::abs(point.y - mark) < radius * 0.8f &&
        std::abs(std::abs(point.x) - radius * 1.1f) < radius * 0.6f) {
      return glm::vec3(0.92f, 0.88f, 0.72f);
    }
  }
  return glm::clamp(coat, glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace game
