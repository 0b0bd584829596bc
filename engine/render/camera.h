#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/component.h"
#include "render/color.h"

namespace engine {

// What a camera clears its viewport to before it draws.
enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// Extra pictures a camera renders alongside its colour picture; combine with |.
enum class DepthTextureMode : std::uint32_t { None = 0, Depth = 1, DepthNormals = 2 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return DepthTextureMode(std::uint32_t(a) | std::uint32_t(b));
}
inline bool hasFlag(DepthTextureMode mode, DepthTextureMode flag) {
  return (std::uint32_t(mode) & std::uint32_t(flag)) != 0;
}

// Class representing a perspective view of the scene from its object's transform (which
// looks along its +z, with +y up; the object's scale is ignored). Its job is to hold what
// the drawing reads (field of view, clip planes, draw order, layers, clearing, viewport,
// depth texture) and to convert between world points and screen pixels. Cameras draw in
// rising depth; the main camera is the enabled one whose object is tagged "MainCamera".
class Camera final : public Component {
  ENGINE_COMPONENT(Camera)
  // Part of the screen a camera draws into, as fractions of the screen (origin bottom left).
  struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const Viewport&) const = default;
  };

  Camera() = default;

  // The first enabled camera on an object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every enabled camera, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  // Vertical field of view in degrees, kept within (0, 179].
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Distances of the clip planes in front of the camera, in metres. The near plane stays
  // above 0 and the far plane beyond the near plane.
  float nearClipPlane() const { return near_; }
  void setNearClipPlane(float metres);
  float farClipPlane() const { return far_; }
  void setFarClipPlane(float metres);

  // Draw order: cameras with a lower depth draw first, later ones on top.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  // Bit n set: objects on layer n are drawn. All layers by default.
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool drawsLayer(int layer) const;

  ClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(ClearFlags flags) { clearFlags_ = flags; }
  // The colour cleared to with ClearFlags::SolidColor.
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color color) { backgroundColor_ = color; }

  // Extra pictures rendered every frame for shaders that read them (water edges, fog).
  DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
  void setDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ = mode; }

  // Normalised viewport; values are clamped to the screen.
  Viewport rect() const { return rect_; }
  void setRect(Viewport rect);
  // The viewport in pixels of the current screen size (at least 1 x 1).
  int pixelX() const;
  int pixelY() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the viewport.
  float aspect() const;

  // World to camera space (x right, y up, z forward: left-handed like the world).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space to clip space; depth maps to -1 (near) to 1 (far), w is the view depth.
  glm::mat4 projectionMatrix() const;

  // A screen point (pixels, origin bottom left; z = metres in front of the camera) to the
  // world. Depths nearer than the near plane, 0 included, land on the near plane.
  glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
  // A world point to the screen: pixels, and z = metres in front of the camera (negative
  // behind it).
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;
  // The same with x and y as fractions of the viewport (0 to 1).
  glm::vec3 viewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 worldToViewportPoint(glm::vec3 world) const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float depth_ = 0.0f;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  ClearFlags clearFlags_ = ClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
  DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
  Viewport rect_;
};

}  // namespace engine
