#include "content/ThermalLook.h"

#include <map>

#include "camera/AnimalHighlight.h"
#include "camera/InfraredHandler.h"
#include "content/MeshShapes.h"
#include "render/material.h"
#include "render/mesh_renderer.h"
#include "render/renderer.h"
#include "state/Layers.h"

namespace game {

namespace {

using engine::vec3;

// Blended glows are drawn after the opaque bodies they surround.
constexpr int kGlowQueue = 3000;

// The thermal skin of a kind: bigger and warmer-blooded animals read a little hotter, so
// kinds stay apart in the picture while every one stands out against the cool ground.
std::shared_ptr<engine::Material> bodyMaterial(const AnimalKind& kind) {
  static std::map<std::string, std::shared_ptr<engine::Material>> byKind;
  auto& slot = byKind[kind.id];
  if (!slot) {
    slot = std::make_shared<engine::Material>("Thermal Unlit");
    slot->setName(kind.id + " thermal");
    const float warmth = kind.plan == "snake" ? 0.7f : 1.0f;
    slot->setColor(engine::Color(1.0f, 0.55f + 0.35f * warmth, 0.25f + 0.35f * warmth, 1.0f));
    // Drawn as heat whatever the coat colour underneath: 1 hottest.
    slot->setFloat("_Heat", warmth);
  }
  return slot;
}

std::shared_ptr<engine::Material> glowMaterial() {
  static const std::shared_ptr<engine::Material> glow = [] {
    auto made = std::make_shared<engine::Material>("Thermal Unlit");
    made->setName("heat glow");
    made->setColor(engine::Color(1.0f, 0.95f, 0.7f, 0.28f));
    made->setFloat("_Heat", 1.0f);
    made->setRenderQueue(kGlowQueue);
    return made;
  }();
  return glow;
}

engine::GameObject* glow(engine::Engine& engine, engine::GameObject& root, const char* name,
                         vec3 position, vec3 radii) {
  engine::GameObject* part = engine.createObject(name, root.transform());
  part->setLayer(Layers::kHeat);
  part->transform()->setLocalPosition(position);
  auto* renderer = part->addComponent<engine::MeshRenderer>();
  renderer->setMesh(MeshShapes::ellipsoid(radii, engine::Color(1, 1, 1, 1), 14, 9));
  renderer->setSharedMaterial(glowMaterial());
  renderer->setCastShadows(false);
  // Switched on by the level's rule when the animal starts.
  part->setActive(false);
  return part;
}

}  // namespace

InfraredHandler* ThermalLook::attachTo(engine::Engine& engine, engine::GameObject& root,
                                       const AnimalKind& kind) {
  auto* handler = root.addComponent<InfraredHandler>();
  handler->InfraredMaterials = bodyMaterial(kind);
  if (root.transform()->childCount() > 0) {
    const auto* body =
        root.transform()->child(0)->gameObject()->getComponentInChildren<engine::Renderer>(true);
    if (body) handler->StandredMaterial = body->sharedMaterial();
  }
  const float length = std::max(kind.length, 0.3f);
  const float height = std::max(kind.height, 0.2f);
  const float width = std::max(kind.width, 0.2f);
  const float headSize = std::max(width, height * 0.35f) * 0.8f;
  handler->InfraradParts = {
      glow(engine, root, "HeatHead", {0, height, length * 0.45f}, vec3(headSize)),
      glow(engine, root, "HeatChest", {0, height * 0.6f, length * 0.2f},
           {width * 0.8f, height * 0.45f, length * 0.3f}),
      glow(engine, root, "HeatBody", {0, height * 0.55f, 0},
           {width * 0.9f + 0.2f, height * 0.6f + 0.2f, length * 0.55f + 0.2f}),
  };
  AnimalHighlight::attachTo(root);
  return handler;
}

}  // namespace game
