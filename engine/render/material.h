#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "render/color.h"
#include "render/texture.h"

namespace engine {

// Class representing how a surface is drawn: the name of a shader and the values of its
// named properties (colours, reals, vectors, textures), for example "_Color", "_MainTex",
// "_Cube", "_Outline", "_OutlineColor" or the sky's "_Rotation"; "_DrawDistance" (metres,
// 0 for no limit) leaves renderers farther than that from the camera undrawn, for far-off
// detail such as trees. Copying a material copies its values (textures stay shared). Renderers
// share materials by shared_ptr unless they were asked for their own copy.
class Material {
 public:
  explicit Material(std::string shader = "Standard") : shader_(std::move(shader)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The shader the drawing backend picks for this material.
  const std::string& shader() const { return shader_; }
  void setShader(std::string shader) { shader_ = std::move(shader); }
  // Draw order among materials: below 2500 opaque, from 2500 on blended back to front.
  int renderQueue() const { return renderQueue_; }
  void setRenderQueue(int queue) { renderQueue_ = queue; }

  // Named colour; an unset one reads as clear (0, 0, 0, 0).
  void setColor(std::string_view name, Color color);
  Color getColor(std::string_view name) const;
  // Named real; an unset one reads as 0.
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  // Named 4-vector; an unset one reads as (0, 0, 0, 0).
  void setVector(std::string_view name, glm::vec4 value);
  glm::vec4 getVector(std::string_view name) const;
  // Named texture (flat or cube map); an unset one reads as nullptr. Setting nullptr clears.
  void setTexture(std::string_view name, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  // True when a value of any kind has been set under this name.
  bool hasProperty(std::string_view name) const;

  // The main colour "_Color" (white until set) and main texture "_MainTex".
  Color color() const;
  void setColor(Color color) { setColor("_Color", color); }
  std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
  void setMainTexture(std::shared_ptr<Texture> texture);

  // Every value set, by name (for the drawing backend).
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return vectors_; }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
    return textures_;
  }

 private:
  std::string name_;
  std::string shader_;
  int renderQueue_ = 2000;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> vectors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
