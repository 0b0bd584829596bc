#include "scenes/AimRig.h"

#include <glm/gtc/quaternion.hpp>

#include "camera/CurveSlider.h"
#include "camera/FreeLookCam.h"
#include "core/log.h"
#include "hud/ShapeLayout.h"
#include "hud/ZoomSteps.h"
#include "scenes/UiBuilder.h"
#include "ui/drag_area.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"

namespace game {

namespace {

// The slider stands at the left edge, out of the way of the right thumb's fire button, with its
// dial above it: together they stay in the black beside the scope's ring on every screen.
constexpr engine::vec2 kLeftMiddle{0.0f, 0.5f};
constexpr engine::vec2 kSliderPosition{70.0f, -20.0f};
constexpr engine::vec2 kSliderSize{56.0f, 300.0f};
// The dial: a half ring over the top that fills from the left as the zoom grows, a needle
// pointing at the zoom, a tick at each step and the magnification read in its lower half.
constexpr float kDialSize = 104.0f;
constexpr float kDialGap = 14.0f;
constexpr float kTickOut = 9.0f;
// Enough step marks for the rifle with the most zoom steps.
constexpr int kMostZoomSteps = 12;
constexpr engine::vec4 kGaugeColor{0.95f, 0.8f, 0.3f, 0.9f};
constexpr engine::vec4 kDialTrackColor{1.0f, 1.0f, 1.0f, 0.22f};

// A ring filled from its left edge clockwise over the top by `fill`.
engine::Image* halfRing(UiBuilder& ui, engine::GameObject* dial, const char* name,
                        engine::vec4 color, float fill) {
  engine::Image* ring =
      ui.image(name, dial, UiBuilder::kCenter, {0.0f, 0.0f}, {kDialSize, kDialSize}, color, "ring");
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  ring->fillOrigin = engine::Image::FillOrigin::Left;
  ring->fillClockwise = true;
  ring->setFillAmount(fill);
  ring->raycastTarget = false;
  return ring;
}

// The marks of the zoom's steps, beside the slider's track and round the dial, and the
// slider's caption.
void buildZoomSteps(UiBuilder& ui, engine::Slider& slider, engine::GameObject& dial) {
  engine::GameObject* track = slider.gameObject();
  auto* steps = track->addComponent<ZoomSteps>();
  steps->slider = &slider;
  steps->dialRadius = kDialSize / 2.0f + kTickOut;
  for (int i = 0; i < kMostZoomSteps; ++i) {
    engine::Image* mark = ui.image("Step" + std::to_string(i), track, {1.0f, 0.0f}, {0.0f, 0.0f},
                                   {14.0f, 3.0f}, kGaugeColor);
    mark->raycastTarget = false;
    steps->marks.emplace_back(mark->getComponent<engine::RectTransform>());
    engine::Image* tick = ui.image("DialStep" + std::to_string(i), &dial, UiBuilder::kCenter,
                                   {0.0f, 0.0f}, {12.0f, 3.0f}, kGaugeColor);
    tick->raycastTarget = false;
    steps->dialMarks.emplace_back(tick->getComponent<engine::RectTransform>());
  }
  steps->layOut();
  ui.text("Caption", track, UiBuilder::kBottom, {0.0f, -34.0f}, {110.0f, 28.0f}, "ZOOM", 20,
          engine::TextAlignment::MiddleCenter, kGaugeColor);
}

// The read-out in the dial; "0X" says nothing, so it shows only from the first step up.
engine::Text* buildZoomReadout(UiBuilder& ui, engine::Slider& slider, engine::GameObject& dial) {
  engine::Text* readout = ui.text("ZoomText", &dial, UiBuilder::kCenter, {0.0f, -kDialSize * 0.2f},
                                  {kDialSize, kDialSize * 0.32f}, "", 24);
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

// The dial sits on the slider's own object, above its track, and shows the zoom step as a
// share of the range: the arc fills and the needle turns from the left over the top.
CurveSlider* buildZoomGauge(UiBuilder& ui, engine::Slider& slider, engine::GameObject*& dial) {
  engine::GameObject* track = slider.gameObject();
  auto* gauge = track->addComponent<CurveSlider>();
  dial = ui.group("ZoomDial", track, UiBuilder::kTop, {0.0f, kDialGap + kDialSize},
                  {kDialSize, kDialSize});
  halfRing(ui, dial, "ArcTrack", kDialTrackColor, 0.5f);
  engine::Image* arc = halfRing(ui, dial, "Arc", kGaugeColor, 0.0f);
  gauge->_Bar = arc;
  // The needle turns about the dial's centre: its pivot is its inner end, and at rest it
  // points at the lowest step on the left.
  engine::Image* knob = ui.image("Knob", dial, UiBuilder::kCenter, {0.0f, 0.0f},
                                 {kDialSize * 0.44f, 4.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  knob->getComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
  knob->raycastTarget = false;
  gauge->button = knob->gameObject();
  ui.image("Hub", dial, UiBuilder::kCenter, {0.0f, 0.0f}, {10.0f, 10.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
           "dot")
      ->raycastTarget = false;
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
  engine::GameObject* dial = nullptr;
  parts.zoomGauge = buildZoomGauge(ui, *parts.zoomSlider, dial);
  buildZoomSteps(ui, *parts.zoomSlider, *dial);
  parts.zoomReadout = buildZoomReadout(ui, *parts.zoomSlider, *dial);
  // On a portrait screen the slider stands shorter in the band under the ring, bottom left,
  // with its dial beside it.
  ShapeLayout& shape = ShapeLayout::on(controlsCanvas);
  shape.add(*parts.zoomSlider->getComponent<engine::RectTransform>(),
            Placement::at(UiBuilder::kBottomLeft, {40.0f, 60.0f}, {kSliderSize.x, 150.0f}));
  shape.add(*dial->getComponent<engine::RectTransform>(),
            {{1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {kDialSize, kDialSize}});
  return parts;
}

}  // namespace game
