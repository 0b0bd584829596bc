#pragma once

#include <memory>

#include "render/color.h"
#include "render/material.h"

namespace engine {

// How fog thickens with distance: linearly between start and end, or exponentially.
enum class FogMode { Linear, Exponential, ExponentialSquared };

// Class representing the scene-wide look: the sky material cameras clear to, fog and the
// ambient light. Process-wide; scene builders set it and it returns to its defaults when
// a scene is unloaded.
class RenderSettings {
 public:
  // The sky material ("Skybox" shader; "_Rotation" turns it in degrees); nullptr draws
  // the camera's background colour instead.
  static const std::shared_ptr<Material>& skybox();
  static void setSkybox(std::shared_ptr<Material> material);

  static bool fog();
  static void setFog(bool enabled);
  static Color fogColor();
  static void setFogColor(Color color);
  static FogMode fogMode();
  static void setFogMode(FogMode mode);
  // Density per metre for the exponential modes.
  static float fogDensity();
  static void setFogDensity(float density);
  // Distances in metres for the linear mode.
  static float fogStartDistance();
  static void setFogStartDistance(float metres);
  static float fogEndDistance();
  static void setFogEndDistance(float metres);

  // Light that reaches every surface from all around.
  static Color ambientLight();
  static void setAmbientLight(Color color);

  // Back to the defaults: no sky material, no fog, a grey ambient light.
  static void reset();
};

}  // namespace engine
