/*
 * Forwards the overlay's static calls to the interface system, which holds the frame's labels, so
 * no state lives here.
 */
#include "ui/overlay.h"

#include "ui/ui_system.h"

namespace engine {

void Overlay::label(const Rect& rect, std::string text, const LabelStyle& style) {
  UiSystem::current().addOverlayLabel({rect, std::move(text), style});
}

vec2 Overlay::screenSize() {
  return UiSystem::screenSize();
}

const std::vector<OverlayLabel>& Overlay::labels() {
  return UiSystem::current().overlayLabels();
}

}  // namespace engine
