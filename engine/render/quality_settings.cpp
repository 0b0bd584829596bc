/*
 * Keeps the process-wide quality choice in one state object that the static methods read and
 * change. Setters clamp what they are given before storing it, so readers use the values without
 * checking them again. A level is stored as an index into a fixed table, and reset() puts a fresh
 * state in place.
 */
#include "render/quality_settings.h"

#include <algorithm>

#include "core/log.h"
#include "core/statics.h"

namespace engine {

namespace {

// The index of the last row in levels(); the two must change together.
constexpr int kHighest = 3;
constexpr int kDefaultVSync = 1;
constexpr int kMaxVSync = 4;

struct QualityState {
  int level = kHighest;
  int vSyncCount = kDefaultVSync;
  bool expensiveApplied = true;
  float autoScale = 1.0f;
};

QualityState& state() {
  // Built on first use, so it is ready even for calls made while other statics are being
  // initialised.
  static QualityState current;
  return current;
}

const StaticReset reset{[] { QualitySettings::reset(); }};

}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
  // Weak phones get a smaller picture, no shadows and shorter draw distances.
  static const std::vector<QualityLevel> all = {
      {"Low", 0.6f, false, 0.0f, 0, 0.5f, 100},
      {"Medium", 0.8f, false, 0.0f, 0, 0.75f, 300},
      {"High", 1.0f, true, 40.0f, 2, 1.0f, 600},
      {"Ultra", 1.0f, true, 80.0f, 4, 1.0f, 1000},
  };
  return all;
}

int QualitySettings::qualityLevel() {
  return state().level;
}

void QualitySettings::setQualityLevel(int level, bool applyExpensiveChanges) {
  const int clamped = std::clamp(level, 0, kHighest);
  if (clamped != level) {
    Log::warning("quality level {} is outside 0 to {}; using {}", level, kHighest, clamped);
  }
  state().level = clamped;
  state().expensiveApplied = applyExpensiveChanges;
}

float QualitySettings::autoScale() {
  return state().autoScale;
}

void QualitySettings::setAutoScale(float scale) {
  state().autoScale = std::clamp(scale, 0.25f, 1.0f);
}

float QualitySettings::renderScale() {
  // Clamped again because the product can fall below either factor's floor: Low's 0.6 times an
  // automatic 0.25 is 0.15, raised to 0.25.
  return std::clamp(current().renderScale * state().autoScale, 0.25f, 1.0f);
}

const QualityLevel& QualitySettings::current() {
  // Needs no bounds check, as setQualityLevel() clamps the stored index.
  return levels()[std::size_t(state().level)];
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> result;
  for (const QualityLevel& level : levels()) result.push_back(level.name);
  return result;
}

bool QualitySettings::expensiveChangesApplied() {
  return state().expensiveApplied;
}

int QualitySettings::vSyncCount() {
  return state().vSyncCount;
}

void QualitySettings::setVSyncCount(int count) {
  const int clamped = std::clamp(count, 0, kMaxVSync);
  if (clamped != count) {
    Log::warning("vertical-sync count {} is outside 0 to {}; using {}", count, kMaxVSync, clamped);
  }
  state().vSyncCount = clamped;
}

void QualitySettings::reset() {
  state() = QualityState();
}

}  // namespace engine
