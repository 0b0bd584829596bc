#include "ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

vec2 Canvas::turnedReference(vec2 screenSize) const {
  const bool screenTall = screenSize.y > screenSize.x;
  const bool referenceTall = referenceResolution.y > referenceResolution.x;
  if (!referenceTurnsWithScreen || screenTall == referenceTall) return referenceResolution;
  return {referenceResolution.y, referenceResolution.x};
}

float Canvas::scale(vec2 screenSize) const {
  constexpr float kSmallest = 1e-4f;
  if (scaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, kSmallest);
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f) {
    return 1.0f;
  }
  if (scaleMode == ScaleMode::ScaleWithShorterSide) {
    const float reference = std::min(referenceResolution.x, referenceResolution.y);
    return std::max(std::min(screenSize.x, screenSize.y) / reference, kSmallest);
  }
  if (scaleMode == ScaleMode::FitReference) {
    const vec2 reference = turnedReference(screenSize);
    return std::max(std::min(screenSize.x / reference.x, screenSize.y / reference.y), kSmallest);
  }
  // Blending the ratios' logarithms keeps the scale between them for any match value, so a
  // screen twice as wide and half as tall with match 0.5 keeps a scale of 1.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kSmallest);
}

}  // namespace engine
