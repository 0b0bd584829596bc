/*
 * Maps a time fraction to eased progress with one formula per curve, each running from 0 to 1.
 */
#include "services/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float applyEase(Ease ease, float t) {
  // NaN is tested first because clamp would pass it through.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // Both halves meet at t = 0.5: 2 * 0.25 and 1 - 2 * 0.25 are 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  }
  return t;
}

}  // namespace engine
