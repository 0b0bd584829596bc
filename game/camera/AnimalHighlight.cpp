#include "camera/AnimalHighlight.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "core/transform.h"
#include "level/LevelsHandler.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "render/render_system.h"
#include "render/renderer.h"
#include "rifle/camRAy.h"

namespace game {

AnimalHighlight* AnimalHighlight::attachTo(engine::GameObject& root) {
  auto* highlight = root.addComponent<AnimalHighlight>();
  if (root.transform()->childCount() == 0) return highlight;
  engine::GameObject* model = root.transform()->child(0)->gameObject();
  for (engine::Renderer* renderer : model->getComponentsInChildren<engine::Renderer>(true)) {
    highlight->parts.emplace_back(renderer->gameObject()->addComponent<outlineController>());
  }
  return highlight;
}

void AnimalHighlight::update() {
  // The outline only shapes the picture: a frame that is not drawn keeps the last one and
  // casts no aim ray; the next drawn frame sets it afresh.
  const auto* render = gameObject()->engine().system<engine::RenderSystem>();
  if (render && !render->drawsThisFrame()) return;
  show(LevelsHandler::isInfrared || aimedAt());
}

void AnimalHighlight::onDisable() {
  show(false);
}

bool AnimalHighlight::aimedAt() const {
  const engine::Camera* view = engine::Camera::main();
  if (!view) return false;
  const engine::Transform* eye = view->transform();
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject()->engine());
  const auto hit =
      world.raycast(eye->position(), eye->forward(), camRAy::kAimLength, camRAy::kAimMask);
  if (!hit) return false;
  const engine::GameObject* struck = hit->gameObject();
  // The collider struck may sit deep in the model, so the climb goes up the parents until it meets
  // this animal or runs out.
  for (const engine::Transform* at = struck ? struck->transform() : nullptr; at;
       at = at->parent()) {
    if (at == transform()) return true;
  }
  return false;
}

void AnimalHighlight::show(bool on) {
  shown_ = on;
  // Each part is checked, not just the last state: a thermal use swaps materials under the
  // outline and puts back the ones it found.
  for (const auto& part : parts) {
    // A part without a renderer reports false, so while on is true it is asked again each frame.
    if (!part || part->outlineShown() == on) continue;
    if (on) {
      part->showOutline();
    } else {
      part->HideOutline();
    }
  }
}

}  // namespace game
