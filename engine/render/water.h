#pragma once

#include "core/ref.h"
#include "render/camera.h"

namespace engine {

// Class representing the water-shader facility. Water surfaces are drawn with a material of
// the "Water" shader: "_Color" the deep water, "_Cube" the surrounding it mirrors (weighed
// by the view's angle), gentle waves that move with play time, and a shore that fades out
// where the water grows shallow: by each vertex's colour alpha (0 at the water's edge, 1 at
// "_FadeDepth" metres and deeper), and, seen by a camera that renders a depth texture, by
// how far behind the surface the view's depth finds the ground (or anything standing in the
// water): nothing at the surface, full water "_FadeDepth" metres behind it. The facility
// renders for one camera at a time, handed to it by the game; with its depth option on, that
// camera renders a depth texture too.
class Water {
 public:
  // Hands `camera` to the water rendering (nothing for nullptr).
  static void useCamera(Camera* camera);
  // The camera last handed over, or nullptr once it is gone.
  static Camera* camera();
  // Whether a camera handed over also renders depth; on by default.
  static bool depthOption();
  static void setDepthOption(bool on);
};

}  // namespace engine
