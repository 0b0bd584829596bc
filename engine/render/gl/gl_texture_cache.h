#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

namespace engine {

class Texture;

// Class representing the GPU copies of flat textures and cube maps (a private part of the
// GL backend), uploaded on first use and again when a texture's version rises, with its
// wrap and filter modes; copies of textures that no longer exist are freed.
class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture of a flat texture, uploaded if needed; 0 for none or a cube map.
  GLuint get(const std::shared_ptr<Texture>& texture, std::uint64_t frame);
  // The GL cube map of a cube texture, uploaded if needed; 0 for none or a flat texture.
  GLuint getCube(const std::shared_ptr<Texture>& texture, std::uint64_t frame);
  // Frees copies unused for a while or whose texture is gone.
  void collect(std::uint64_t frame);
  // Textures with a copy on the GPU.
  std::size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    GLuint id = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Texture> owner;
    std::uint64_t lastFrame = 0;
  };
  // The entry's GL object, made or refreshed from the texture when needed.
  GLuint upload(const std::shared_ptr<Texture>& texture, std::uint64_t frame);

  std::unordered_map<const Texture*, Entry> textures_;
};

}  // namespace engine
