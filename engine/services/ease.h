#pragma once

namespace engine {

// Easing curves: how a tween's progress (0..1 of its time) maps to progress of its value.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

// The eased progress for a time fraction `t`, clamped to 0..1 first.
float applyEase(Ease ease, float t);

}  // namespace engine
