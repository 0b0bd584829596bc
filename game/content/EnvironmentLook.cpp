#include "content/EnvironmentLook.h"

#include <cmath>

namespace game {

namespace {

constexpr int kCubeSize = 32;

// Each face pixel's direction from the cube's centre (faces +x, -x, +y, -y, +z, -z).
glm::vec3 faceDirection(int face, float u, float v) {
  switch (face) {
    case 0:
      return {1.0f, v, -u};
    case 1:
      return {-1.0f, v, u};
    case 2:
      return {u, 1.0f, -v};
    case 3:
      return {u, -1.0f, v};
    case 4:
      return {u, v, 1.0f};
    default:
      return {-u, v, -1.0f};
  }
}

// A cube map of `sky` at the zenith fading to `horizon`, over `ground`, with a darker band
// (a far tree line) just under the horizon.
std::shared_ptr<engine::Texture> surrounding(const char* name, glm::vec3 sky, glm::vec3 horizon,
                                             glm::vec3 ground, glm::vec3 treeLine) {
  auto cube =
      std::make_shared<engine::Texture>(name, kCubeSize, kCubeSize, engine::TextureKind::Cube);
  cube->setWrap(engine::TextureWrap::Clamp);
  for (int face = 0; face < 6; ++face) {
    for (int y = 0; y < kCubeSize; ++y) {
      for (int x = 0; x < kCubeSize; ++x) {
        const float u = (float(x) + 0.5f) / kCubeSize * 2.0f - 1.0f;
        const float v = (float(y) + 0.5f) / kCubeSize * 2.0f - 1.0f;
        const glm::vec3 d = glm::normalize(faceDirection(face, u, v));
        glm::vec3 color;
        if (d.y >= 0.0f) {
          color = glm::mix(horizon, sky, std::pow(d.y, 0.6f));
        } else {
          color = glm::mix(treeLine, ground, std::min(-d.y * 5.0f, 1.0f));
        }
        cube->setPixel(x, y, engine::Color(color, 1.0f), face);
      }
    }
  }
  return cube;
}

}  // namespace

std::shared_ptr<engine::Texture> EnvironmentLook::snowCube() {
  return surrounding("snow reflection", {0.72f, 0.78f, 0.86f}, {0.9f, 0.92f, 0.95f},
                     {0.95f, 0.96f, 0.98f}, {0.55f, 0.6f, 0.62f});
}

std::shared_ptr<engine::Texture> EnvironmentLook::forestCube() {
  return surrounding("forest reflection", {0.36f, 0.55f, 0.82f}, {0.75f, 0.82f, 0.88f},
                     {0.22f, 0.33f, 0.14f}, {0.1f, 0.2f, 0.1f});
}

std::shared_ptr<engine::Material> EnvironmentLook::snowVersion(const engine::Material* forest,
                                                               float cover,
                                                               const std::string& name) {
  auto snow = forest ? std::make_shared<engine::Material>(*forest)
                     : std::make_shared<engine::Material>("Standard");
  snow->setName(name);
  const engine::Color base = forest ? forest->color() : kSnowColor;
  // Cold light: the base drifts toward a pale blue-grey even where no snow lies.
  const glm::vec3 pale = glm::mix(glm::vec3(base), glm::vec3(0.8f, 0.84f, 0.9f), 0.35f);
  snow->setColor(engine::Color(pale, base.a));
  snow->setFloat("_Snow", cover);
  snow->setColor("_SnowColor", kSnowColor);
  return snow;
}

}  // namespace game
