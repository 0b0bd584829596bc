#include "render/auto_render_scale.h"

#include <algorithm>

namespace engine {

float AutoRenderScale::addFrame(double seconds) {
  // A smoothed time of frames held to one and a half budgets, so one slow frame (a level
  // loading) does not count as a slow device.
  average_ += (std::min(seconds, kBudgetSeconds * 1.5) - average_) * 0.1;
  if (++sinceChange_ < kSettleFrames) return scale_;
  float next = scale_;
  if (average_ > kBudgetSeconds * 1.1) {
    next = std::max(kLowest, scale_ - kStepDown);
  } else if (average_ < kBudgetSeconds * 0.7) {
    next = std::min(1.0f, scale_ + kStepUp);
  }
  if (next != scale_) {
    scale_ = next;
    sinceChange_ = 0;
  }
  return scale_;
}

}  // namespace engine
