/*
 * Manages material slots that are shared until a caller asks for its own copy. materials_ and
 * owned_ always have the same length, one flag per slot. Setting a shared material clears the
 * flag, and asking for an own one copies the material and sets it.
 */
#include "render/renderer.h"

#include "core/engine.h"
#include "core/game_object.h"
#include "render/render_system.h"

namespace engine {

// Both renderers now hold the same materials, so all flags start false and the first material()
// call on the copy makes a fresh one.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      materials_(other.materials_),
      owned_(other.materials_.size(), false),
      castShadows_(other.castShadows_) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) return nullptr;
  // An owned slot is returned as it is, which keeps earlier changes; an empty slot has nothing to
  // copy and gives nullptr.
  if (!owned_.front() && materials_.front()) {
    materials_.front() = std::make_shared<Material>(*materials_.front());
    owned_.front() = true;
  }
  return materials_.front();
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (std::size_t slot = 0; slot < materials_.size(); ++slot) {
    if (!owned_[slot] && materials_[slot]) {
      materials_[slot] = std::make_shared<Material>(*materials_[slot]);
      owned_[slot] = true;
    }
  }
  return materials_;
}

bool Renderer::ownsMaterial(std::size_t slot) const {
  return slot < owned_.size() && owned_[slot];
}

int Renderer::layer() const {
  return gameObject()->layer();
}

void Renderer::onEnable() {
  RenderSystem::of(gameObject()->engine()).add(this);
}

void Renderer::onDisable() {
  // Looks the system up instead of calling of(), so disabling never creates one.
  if (RenderSystem* system = gameObject()->engine().system<RenderSystem>()) system->remove(this);
}

}  // namespace engine
