#pragma once

#include "core/component.h"
#include "core/transform.h"

namespace engine {

// Class representing something the interface draws in its RectTransform's rectangle: the
// shared part of images and text labels. A graphic marked as a raycast target also catches
// the pointer: a press lands on the topmost one under the pointer and goes to the nearest
// widget on it or its parents (so a panel's image shields what lies below it).
class Graphic : public Component {
 public:
  // Red, green, blue, opacity, each 0..1.
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
};

}  // namespace engine
