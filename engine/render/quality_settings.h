#pragma once

#include <string>
#include <vector>

namespace engine {

// What one graphics quality level changes in the drawing.
struct QualityLevel {
  std::string name;
  // Fraction of the screen's pixels the 3D picture is drawn at (scaled up to the screen).
  float renderScale = 1.0f;
  bool shadows = true;
  // Shadows are drawn up to this many metres from the camera.
  float shadowDistance = 60.0f;
  // Multisampling samples (0 off).
  int antiAliasing = 0;
  // Multiplies the terrains' detail, tree and billboard distances.
  float drawDistanceScale = 1.0f;
  // Cap on live particles per particle system.
  int particleBudget = 1000;
};

// Class representing the game's graphics quality: four levels from 0 (lowest) to 3
// (highest), and the vertical-sync count. Process-wide; the drawing reads it every frame.
class QualitySettings {
 public:
  // The current level index, 0 to 3.
  static int qualityLevel();
  // Sets the level; values outside 0 to 3 are clamped (with a log line). The expensive
  // changes (multisampling) take effect now or, without them, when the window is next
  // recreated.
  static void setQualityLevel(int level, bool applyExpensiveChanges = true);
  // The settings of the current level, and of every level.
  static const QualityLevel& current();
  static const std::vector<QualityLevel>& levels();
  // The names of the levels, lowest first.
  static std::vector<std::string> names();
  // True when the last level change asked for its expensive changes.
  static bool expensiveChangesApplied();

  // Frames waited for the display per presented frame: 0 (off) to 4, clamped.
  static int vSyncCount();
  static void setVSyncCount(int count);

  // The automatic render scale (see AutoRenderScale), multiplying the level's own: 0.25 to 1.
  static float autoScale();
  static void setAutoScale(float scale);
  // The share of the screen's pixels the 3D picture is drawn at now.
  static float renderScale();

  // Level 3, a vertical-sync count of 1 and no automatic scaling, as at process start.
  static void reset();
};

}  // namespace engine
