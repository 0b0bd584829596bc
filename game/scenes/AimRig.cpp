#include "scenes/AimRig.h"

#include <glm/gtc/quaternion.hpp>

#include "camera/CurveSlider.h"
#include "camera/FreeLookCam.h"
#include "core/log.h"
#include "hud/ZoomSteps.h"
#include "scenes/UiBuilder.h"
#include "ui/drag_area.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace game {

namespace {

// The slider stands at the left edge, out of the way of the right thumb's fire button.
constexpr engine::vec2 kLeftMiddle{0.0f, 0.5f};
constexpr engine::vec2 kSliderPosition{70.0f, 0.0f};
constexpr engine::vec2 kSliderSize{56.0f, 320.0f};
constexpr engine::vec2 kGaugeSize{96.0f, 96.0f};
// Enough step marks for the rifle with the most zoom steps.
constexpr int kMostZoomSteps = 12;
constexpr engine::vec4 kGaugeColor{0.95f, 0.8f, 0.3f, 0.9f};

// The marks of the slider's steps, on the track's right edge, and its caption.
void buildZoomSteps(UiBuilder& ui, engine::Slider& slider) {
  engine::GameObject* track = slider.gameObject();
  auto* steps = track->addComponent<ZoomSteps>();
  steps->slider = &slider;
  for (int i = 0; i < kMostZoomSteps; ++i) {
    engine::Image* mark = ui.image("Step" + std::to_string(i), track, {1.0f, 0.0f}, {0.0f, 0.0f},
                                   {14.0f, 3.0f}, kGaugeColor);
    mark->raycastTarget = false;
    steps->marks.emplace_back(mark->getComponent<engine::RectTransform>());
  }
  steps->layOut();
  ui.text("Caption", track, UiBuilder::kBottom, {0.0f, -34.0f}, {110.0f, 28.0f}, "ZOOM", 20,
          engine::TextAlignment::MiddleCenter, kGaugeColor);
}

// The read-out above the track; "0X" says nothing, so it shows only from the first step up.
engine::Text* buildZoomReadout(UiBuilder& ui, engine::Slider& slider) {
  engine::Text* readout = ui.text("ZoomText", slider.gameObject(), UiBuilder::kTop, {0.0f, 40.0f},
                                  {120.0f, 36.0f}, "", 26);
  readout->setEnabled(false);
  slider.onValueChanged.addListener(
      *readout, [](engine::Text& shown, float value) { shown.setEnabled(value > 0.0f); });
  return readout;
}

engine::Slider* buildZoomSlider(UiBuilder& ui, engine::GameObject& controls) {
  engine::GameObject* track = ui.panel("ZoomSlider", &controls, kLeftMiddle, kSliderPosition,
                                       kSliderSize, {0.0f, 0.0f, 0.0f, 0.45f});
  auto* slider = track->addComponent<engine::Slider>();
  slider->direction = engine::Slider::Direction::BottomToTop;
  slider->setWholeNumbers(true);
  slider->setMinValue(0.0f);
  slider->setMaxValue(1.0f);

  engine::GameObject* fill = ui.fill("Fill", track);
  fill->getComponent<engine::RectTransform>()->anchorMax = {1.0f, 0.0f};
  engine::Image* fillImage = fill->addComponent<engine::Image>();
  fillImage->color = {0.95f, 0.8f, 0.3f, 0.7f};
  fillImage->raycastTarget = false;
  slider->fillRect = fill->getComponent<engine::RectTransform>();

  engine::Image* handle = ui.image("Handle", track, UiBuilder::kBottom, {0.0f, 0.0f},
                                   {kSliderSize.x + 8.0f, 24.0f}, {1.0f, 1.0f, 1.0f, 0.95f});
  handle->raycastTarget = false;
  slider->handleRect = handle->getComponent<engine::RectTransform>();
  return slider;
}

// The gauge sits on the slider's own object and shows the zoom step as a share of the range.
CurveSlider* buildZoomGauge(UiBuilder& ui, engine::Slider& slider) {
  engine::GameObject* track = slider.gameObject();
  auto* gauge = track->addComponent<CurveSlider>();
  const engine::vec2 beside{kSliderSize.x / 2.0f + 20.0f + kGaugeSize.x / 2.0f, 0.0f};
  engine::Image* arc =
      ui.image("Arc", track, UiBuilder::kCenter, beside, kGaugeSize, kGaugeColor, "ring");
  arc->type = engine::Image::Type::Filled;
  arc->raycastTarget = false;
  gauge->_Bar = arc;
  engine::Image* knob =
      ui.image("Knob", track, UiBuilder::kCenter, beside, {8.0f, 44.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  knob->raycastTarget = false;
  gauge->button = knob->gameObject();
  slider.onValueChanged.addListener(*gauge, [](CurveSlider& shown, float value) {
    const engine::Slider* source = shown.getComponent<engine::Slider>();
    const float range = source ? source->maxValue() - source->minValue() : 0.0f;
    shown._ScopeValue = range > 0.0f ? (value - source->minValue()) / range * 100.0f : 0.0f;
  });
  return gauge;
}

}  // namespace

AimRigParts addAimRig(engine::Engine& engine, engine::GameObject& player,
                      engine::GameObject& controlsCanvas) {
  AimRigParts parts;
  engine::Transform* view = player.transform()->find("MainCamera");
  if (!view) {
    engine::Log::error("addAimRig: the player \"{}\" has no MainCamera; no aiming added",
                       player.name());
    return parts;
  }

  // The pivot starts level in the world, so the tilt the rig gives it is its whole turn and the
  // player's yaw is not applied twice.
  engine::GameObject* pivot = engine.createObject("LookPivot", player.transform());
  pivot->setLayer(player.layer());
  pivot->transform()->setLocalPosition(view->localPosition());
  pivot->transform()->setRotation(engine::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const engine::quat viewTurn = view->localRotation();
  view->setParent(pivot->transform(), false);
  view->setLocalPosition(engine::vec3(0.0f));
  view->setLocalRotation(viewTurn);
  parts.pivot = pivot->transform();

  auto* look = player.addComponent<FreeLookCam>();
  look->m_LookAngle = player.transform()->eulerAngles().y;
  // The rig is the player itself, so there is nothing to follow.
  look->m_AutoTargetPlayer = false;
  parts.look = look;

  UiBuilder ui(engine);
  // Drawn after the HUD at the same order, so it lies above the HUD's labels and marks and below
  // the controls and the panels.
  engine::GameObject* aimCanvas = ui.canvas("AimCanvas", 0);
  engine::GameObject* area = ui.fill("AimArea", aimCanvas);
  parts.dragArea = area->addComponent<engine::DragArea>();

  parts.zoomSlider = buildZoomSlider(ui, controlsCanvas);
  parts.zoomGauge = buildZoomGauge(ui, *parts.zoomSlider);
  buildZoomSteps(ui, *parts.zoomSlider);
  parts.zoomReadout = buildZoomReadout(ui, *parts.zoomSlider);
  return parts;
}

}  // namespace game
