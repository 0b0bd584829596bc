#pragma once

#include "core/component.h"

namespace engine {

// Class representing a full-screen effect applied to the picture of the camera on the
// same object, after it has drawn. Filters run in the order they sit on the object, only
// while enabled; a filter on an object without a camera does nothing.
class CameraFilter : public Component {
 public:
  CameraFilter() = default;
};

}  // namespace engine
