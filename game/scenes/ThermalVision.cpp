#include "scenes/ThermalVision.h"

#include "camera/ThermalCamView.h"
#include "content/AnimalBuilder.h"
#include "content/LayoutBuilder.h"
#include "content/ThermalLook.h"
#include "hud/BulletTimeHud.h"
#include "hud/ShapeLayout.h"
#include "level/LevelsHandler.h"
#include "render/camera.h"
#include "render/color_tint_filter.h"
#include "scenes/UiBuilder.h"
#include "state/Layers.h"
#include "ui/image.h"

namespace game {

namespace {

using engine::GameObject;

// The landscape goes a dark, cool blue under the wash; the animals are drawn hot over it.
constexpr engine::Color kCoolWash{0.1f, 0.22f, 0.55f, 1.0f};
constexpr float kWashStrength = 0.85f;
constexpr std::uint32_t kAnimalCameraMask = (1u << Layers::kAnimals) | (1u << Layers::kHeat);
// The button sits in the bottom-right column above the reload button, in reach of the right
// thumb and inside the same safe margin on every screen: places are of its bottom-right corner
// from the screen's, and its draining bar lies just above it.
constexpr engine::vec2 kButtonPlace{-40.0f, 40.0f + 170.0f + 24.0f + 64.0f + 24.0f};
constexpr engine::vec2 kButtonSize{170.0f, 64.0f};
constexpr engine::vec2 kBarSize{170.0f, 12.0f};

}  // namespace

void ThermalVision::build(engine::Engine& engine, LevelsHandler& levels, GameObject& eye,
                          UiBuilder& ui, GameObject& controls) {
  auto* wash = eye.addComponent<engine::ColorTintFilter>();
  wash->color = kCoolWash;
  wash->strength = kWashStrength;
  wash->setEnabled(false);
  levels.FPSCamera = &eye;

  GameObject* animalView = engine.createObject("AnimalCamera", eye.transform());
  animalView->setLayer(Layers::kIgnoreRays);
  auto* camera = animalView->addComponent<engine::Camera>();
  camera->setCullingMask(kAnimalCameraMask);
  camera->setClearFlags(engine::ClearFlags::DepthOnly);
  // Over the view, under the rifle's own camera and the bullet camera.
  camera->setDepth(0.5f);
  if (const auto* view = eye.getComponent<engine::Camera>()) {
    camera->setNearClipPlane(view->nearClipPlane());
    camera->setFarClipPlane(view->farClipPlane());
    camera->setFieldOfView(view->fieldOfView());
  }
  camera->setEnabled(false);
  animalView->addComponent<ThermalCamView>()->NormalCam = eye.getComponent<engine::Camera>();
  levels.AnimalCamera = animalView;

  engine::Button* button = ui.button(kButtonName, &controls, UiBuilder::kBottomRight, kButtonPlace,
                                     kButtonSize, "THERMAL", {0.55f, 0.25f, 0.08f, 0.95f});
  engine::Ref<LevelsHandler> owner = &levels;
  engine::Ref<engine::Button> self = button;
  button->onClick.addListener([owner, self] {
    if (owner) owner->Infra_Active(self.get());
  });
  GameObject* frame = ui.panel("ThermalBarFrame", &controls, UiBuilder::kBottomRight,
                               kButtonPlace + engine::vec2(0.0f, kButtonSize.y + 8.0f), kBarSize,
                               {0.0f, 0.0f, 0.0f, 0.6f});
  engine::Image* bar = ui.image(kBarName, frame, UiBuilder::kCenter, {0.0f, 0.0f}, kBarSize,
                                {1.0f, 0.55f, 0.15f, 1.0f});
  bar->type = engine::Image::Type::Filled;
  bar->setFillAmount(0.0f);
  levels.infraimg = bar;
  // On a portrait screen the button and its bar sit top right, under the clock, clear of
  // the ring and of the drag hint.
  ShapeLayout& shape = ShapeLayout::on(controls);
  shape.add(*button->getComponent<engine::RectTransform>(),
            Placement::at(UiBuilder::kTopRight, {-24.0f, -90.0f}, kButtonSize));
  shape.add(*frame->getComponent<engine::RectTransform>(),
            Placement::at(UiBuilder::kTopRight, {-24.0f, -90.0f - kButtonSize.y - 8.0f}, kBarSize));
  // It steps aside with the rifle's buttons while a shot is followed.
  if (auto* aside = engine.findObjectOfType<BulletTimeHud>(true)) {
    aside->hidden.emplace_back(button->gameObject());
    aside->hidden.emplace_back(frame);
  }
}

void ThermalVision::keepHeatToAnimalCamera(engine::Engine& engine) {
  for (engine::Camera* camera : engine.findObjectsOfType<engine::Camera>(true)) {
    if (camera->gameObject()->name() == "AnimalCamera") continue;
    camera->setCullingMask(camera->cullingMask() & ~(1u << Layers::kHeat));
  }
}

}  // namespace game
