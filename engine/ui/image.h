#pragma once

#include <string>

#include "ui/graphic.h"

namespace engine {

// Class representing a picture in a rectangle: a named sprite (empty: a plain rectangle of
// its colour) tinted by the colour. A filled image shows only part of itself: the fill
// amount (0..1) of its rectangle, growing from the fill origin in the fill method's way,
// which makes bars, gauges and radial timers.
class Image final : public Graphic {
  ENGINE_COMPONENT(Image)

  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where filling starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: the
  // edge of the rectangle the sweep starts from: Bottom, Right, Top, Left.
  enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  // Radial fills sweep clockwise from the origin when set.
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number leaves the fill as it was.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
