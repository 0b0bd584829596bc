#include "camera/LookAtCamera.h"

#include "core/transform.h"

namespace game {

void LookAtCamera::onStart() {
  if (!lookAtCamera) lookAtCamera = engine::Camera::main();
  if (lookOnlyOnAwake) LookCam();
}

void LookAtCamera::update() {
  if (!lookOnlyOnAwake) LookCam();
}

void LookAtCamera::LookCam() {
  if (!lookAtCamera) return;
  const engine::vec3 eye = lookAtCamera->transform()->position();
  // Standing on the camera there is no direction to face.
  if (glm::length(eye - transform()->position()) < 1e-5f) return;
  transform()->lookAt(eye);
}

}  // namespace game
