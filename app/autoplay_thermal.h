#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace app {

// The built-in player's use of thermal vision: when no animal it could shoot is in its view,
// it switches thermal vision on (as a person would, to find one through the brush) and then
// turns toward the animal the heat shows.
class AutoplayThermal {
 public:
  AutoplayThermal() = delete;

  // The on-screen button the player taps.
  static constexpr const char* kButton = "ThermalButton";

  // Whether to switch thermal vision on now: the level is being played, the power is ready
  // and off, and `aimPoint` (the animal zone the player would shoot next, if any) is not
  // within the camera's view.
  static bool wanted(const engine::Camera& camera, const std::optional<glm::vec3>& aimPoint);
};

}  // namespace app
