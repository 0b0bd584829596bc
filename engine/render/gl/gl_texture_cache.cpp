#include "render/gl/gl_texture_cache.h"

#include "render/texture.h"

namespace engine {

namespace {

constexpr std::uint64_t kKeepFrames = 300;

}  // namespace

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture, std::uint64_t frame) {
  if (!texture || texture->kind() != TextureKind::Flat) return 0;
  Entry& entry = textures_[texture.get()];
  entry.lastFrame = frame;
  const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
  if (same && entry.version == texture->version() && entry.id) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint wrap = texture->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  switch (texture->filter()) {
    case TextureFilter::Nearest:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      break;
    case TextureFilter::Linear:
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
    case TextureFilter::Trilinear:
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  entry.owner = texture;
  entry.version = texture->version();
  return entry.id;
}

void GlTextureCache::collect(std::uint64_t frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired() || frame > it->second.lastFrame + kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
