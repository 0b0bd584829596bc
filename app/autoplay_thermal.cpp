#include "app/autoplay_thermal.h"

#include <cmath>

#include "core/engine.h"
#include "core/game_object.h"
#include "core/transform.h"
#include "level/LevelsHandler.h"
#include "render/camera.h"
#include "state/Global_Scripts.h"
#include "ui/button.h"

namespace app {

namespace {

// Whether `point` lies inside the camera's picture, with a small margin at the edges.
bool inView(const engine::Camera& camera, glm::vec3 point) {
  const engine::Transform* eye = camera.transform();
  const glm::vec3 to = point - eye->position();
  const float ahead = glm::dot(to, eye->forward());
  if (ahead <= 0.0f) return false;
  // The picture widens with distance: with a 60 degree field of view and a point 10 units ahead,
  // half the height is tan(30) * 10 * 0.9, about 5.2, and an aspect of 2 makes half the width
  // about 10.4.
  const float halfHeight = std::tan(glm::radians(camera.fieldOfView() * 0.5f)) * ahead * 0.9f;
  const float halfWidth = halfHeight * camera.aspect();
  return std::abs(glm::dot(to, eye->right())) < halfWidth &&
         std::abs(glm::dot(to, eye->up())) < halfHeight;
}

}  // namespace

bool AutoplayThermal::wanted(const engine::Camera& camera,
                             const std::optional<glm::vec3>& aimPoint) {
  if (!game::Global_Scripts::GameStarted || game::LevelsHandler::isInfrared) return false;
  // The view first: it is cheap, and the button is looked up by name among every object.
  if (aimPoint && inView(camera, *aimPoint)) return false;
  const engine::GameObject* object = engine::Engine::current().find(kButton);
  const auto* button = object ? object->getComponent<engine::Button>() : nullptr;
  return button && button->isInteractive();
}

}  // namespace app
