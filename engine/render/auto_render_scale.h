#pragma once

namespace engine {

// Class representing the automatic render scale: it watches how long frames take and lowers
// the share of the screen's pixels the 3D picture is drawn at while they run long, and raises
// it again while they run short, so a weak device keeps its frame rate. A change waits for
// the frames after the last one to show its effect, so the scale does not swing.
class AutoRenderScale {
 public:
  static constexpr double kBudgetSeconds = 1.0 / 60.0;
  static constexpr float kLowest = 0.5f;
  static constexpr float kStepDown = 0.1f;
  static constexpr float kStepUp = 0.05f;
  // Frames between changes.
  static constexpr int kSettleFrames = 30;

  // Takes the time the last frame's work took; returns the scale for the next.
  float addFrame(double seconds);
  float scale() const { return scale_; }

 private:
  float scale_ = 1.0f;
  double average_ = kBudgetSeconds;
  int sinceChange_ = 0;
};

}  // namespace engine
