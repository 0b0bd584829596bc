/*
 * Casts a ray from the camera each frame and shows the result on the aiming mark and two labels.
 * update finds the first collider and hands over to markAnimal when it carries a hit receiver,
 * otherwise to markNothing. The static distance outlives the component, so a StaticReset puts it
 * back to zero.
 */
#include "rifle/camRAy.h"

#include <fmt/format.h>

#include "actioncam/hit_receiver.h"
#include "anim/animator.h"
#include "core/engine.h"
#include "core/statics.h"
#include "physics/physics_world.h"
#include "render/render_system.h"
#include "render/water.h"
#include "ui/image.h"
#include "ui/text.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { camRAy::distance = 0.0f; }};

void setAnimatorEnabled(engine::Image* mark, bool enabled) {
  if (!mark) return;
  if (auto* animator = mark->getComponent<engine::Animator>()) animator->setEnabled(enabled);
}

}  // namespace

void camRAy::FirstDetected(engine::ActionBullet& bullet, engine::HitReceiver& receiver,
                           engine::vec3 point) {
  ActionPreset::FirstDetected(bullet, receiver, point);
}

const char* camRAy::zoneLabel(std::string_view tag) {
  if (tag == "Head") return "HEAD";
  if (tag == "Brain") return "BRAIN";
  if (tag == "Heart") return "HEART";
  if (tag == "Lungs") return "LUNGS";
  if (tag == "Body") return "BODY";
  // Empty rather than null, so markAnimal can test the first character without a null check.
  return "";
}

void camRAy::onStart() {
  engine::Water::useCamera(gameObject()->getComponent<engine::Camera>());
}

void camRAy::update() {
  engine::Transform* view = transform();
  const engine::vec3 origin = view->position();
  const engine::vec3 forward = view->forward();
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject()->engine());
  const auto hit = world.raycast(origin, forward, kAimLength, kAimMask);
  // A ray that meets nothing changes nothing: mark, labels and distance keep the state of the last
  // hit.
  if (!hit) return;
  engine::GameObject* struck = hit->gameObject();
  if (!struck) return;
  if (struck->getComponent<engine::HitReceiver>()) {
    markAnimal(origin, forward, *struck);
  } else {
    markNothing();
  }
}

void camRAy::markAnimal(engine::vec3 origin, engine::vec3 forward, engine::GameObject& struck) {
  if (simpleAim) simpleAim->color = kOnAnimal;
  setAnimatorEnabled(simpleAim.get(), true);
  // Measured to the struck object's own position, not to the point the ray touched. It is set
  // before the drawn-frame test below because other code reads it, as it does the mark's colour.
  distance = glm::distance(struck.transform()->position(), origin);
  // The labels are only read off the screen: a frame that is not drawn leaves them as they
  // were, and the next drawn frame writes them afresh.
  const auto* render = gameObject()->engine().system<engine::RenderSystem>();
  if (render && !render->drawsThisFrame()) return;
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject()->engine());
  // This mask leaves out layer 2 only, so the list can hold colliders that the aim ray looks
  // through. The label comes from its last entry; with an unknown tag the previous label stays.
  const auto all = world.raycastAll(origin, forward, kAimLength, engine::allLayersExcept(2));
  if (!all.empty()) {
    if (engine::GameObject* zone = all.back().gameObject()) {
      const char* label = zoneLabel(zone->tag());
      if (*label && BodyDetectiontext) {
        BodyDetectiontext->setEnabled(true);
        BodyDetectiontext->setText(label);
      }
    }
  }
  if (showDistance) {
    showDistance->setEnabled(true);
    // Rounded to whole metres: 149.6 reads "150M".
    showDistance->setText(fmt::format("{:.0f}M", distance));
  }
}

// Leaves distance alone, so it still holds the value for the last animal.
void camRAy::markNothing() {
  if (simpleAim) simpleAim->color = kOffAnimal;
  setAnimatorEnabled(simpleAim.get(), false);
  if (showDistance) showDistance->setEnabled(false);
  if (BodyDetectiontext) BodyDetectiontext->setEnabled(false);
}

}  // namespace game
