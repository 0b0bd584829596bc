/*
 * Keeps a material's values in four maps, one for each kind of value, written through put and
 * looked up through read. The maps know nothing of each other, so one name can hold a colour and a
 * real at once, and a getter looks in its own map alone.
 */
#include "render/material.h"

namespace engine {

namespace {

// Searches first so that overwriting a value builds no std::string; the key is allocated just for
// a new name.
template <class Map, class Value>
void put(Map& map, std::string_view name, Value value) {
  auto it = map.find(name);
  if (it == map.end()) {
    map.emplace(std::string(name), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

template <class Map>
auto read(const Map& map, std::string_view name, typename Map::mapped_type fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

void Material::setColor(std::string_view name, Color color) {
  put(colors_, name, color);
}

Color Material::getColor(std::string_view name) const {
  return read(colors_, name, colors::kClear);
}

void Material::setFloat(std::string_view name, float value) {
  put(floats_, name, value);
}

float Material::getFloat(std::string_view name) const {
  return read(floats_, name, 0.0f);
}

void Material::setVector(std::string_view name, glm::vec4 value) {
  put(vectors_, name, value);
}

glm::vec4 Material::getVector(std::string_view name) const {
  return read(vectors_, name, glm::vec4(0.0f));
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  if (!texture) {
    // An empty pointer is not stored, so a cleared texture no longer counts in hasProperty.
    if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
    return;
  }
  put(textures_, name, std::move(texture));
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  return read(textures_, name, nullptr);
}

bool Material::hasProperty(std::string_view name) const {
  return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) ||
         textures_.contains(name);
}

// Differs from getColor("_Color"), which reads as clear while the colour is unset.
Color Material::color() const {
  return read(colors_, "_Color", colors::kWhite);
}

void Material::setMainTexture(std::shared_ptr<Texture> texture) {
  setTexture("_MainTex", std::move(texture));
}

}  // namespace engine
