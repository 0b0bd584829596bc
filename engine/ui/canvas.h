#pragma once

#include "core/component.h"
#include "core/transform.h"

namespace engine {

// Class representing the root of a screen-space interface: everything below it with a
// RectTransform is laid out inside a rectangle covering the whole screen. Its job is to say
// how many pixels one canvas unit is (the scaler mode) and in which order canvases are
// drawn: a higher sorting order draws later, on top; equal orders draw in creation order.
class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas)

  enum class ScaleMode {
    // One canvas unit is `scaleFactor` pixels whatever the screen.
    ConstantPixelSize,
    // Canvas units are those of `referenceResolution`, scaled to the screen by a blend of
    // the width and height ratios (`matchWidthOrHeight` 0 follows the width, 1 the height).
    ScaleWithScreenSize,
    // Canvas units are those of `referenceResolution`, scaled by the screen's shorter side
    // over the reference's shorter side: landscape or portrait, wide or square, the
    // controls keep their size to the thumb and the canvas grows along the longer side.
    ScaleWithShorterSide,
    // Canvas units are those of `referenceResolution`, scaled so that the whole reference
    // rectangle fits on the screen: a layout made for it is never cut off, and the canvas
    // grows along the side the screen has to spare.
    FitReference
  };

  int sortingOrder = 0;
  ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.0f;
  // Whether the reference turns with the screen: on a screen of the other orientation than
  // `referenceResolution` its sides are swapped, so a layout made for a portrait reference
  // of the same size takes a portrait screen at the same scale as a landscape one.
  bool referenceTurnsWithScreen = false;

  // Pixels per canvas unit on a screen of this size (pixels); never below a tiny positive.
  float scale(vec2 screenSize) const;
  // The reference rectangle as it stands on a screen of this size (turned or not).
  vec2 turnedReference(vec2 screenSize) const;
  // The canvas rectangle's size in canvas units on a screen of this size.
  vec2 size(vec2 screenSize) const { return screenSize / scale(screenSize); }
};

}  // namespace engine
