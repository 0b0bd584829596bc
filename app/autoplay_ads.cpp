#include "app/autoplay_ads.h"

#include "ads/house_ad_overlay.h"
#include "core/engine.h"
#include "input/input_system.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"
#include "ui/ui_system.h"

namespace app {

namespace {

// Seconds of real time before the close button is tapped again while the first tap is on
// its way.
constexpr double kRepeat = 0.3;

}  // namespace

bool AutoplayAds::closeShown(engine::Engine& engine) {
  static double lastTap = -1.0;
  engine::GameObject* close = engine.find(engine::HouseAdOverlay::kCloseName);
  if (!close) return false;
  const double now = engine.time().realTime;
  if (now >= lastTap && now - lastTap < kRepeat) return false;
  const auto* rect = close->getComponent<engine::RectTransform>();
  if (!rect) return false;
  if (const auto* widget = close->getComponent<engine::Selectable>();
      widget && !widget->isInteractive()) {
    return false;
  }
  const engine::Rect area = rect->screenRect();
  engine::InputSystem::of(engine).script().tap(now, area.min() + area.size() * 0.5f);
  lastTap = now;
  return true;
}

}  // namespace app
