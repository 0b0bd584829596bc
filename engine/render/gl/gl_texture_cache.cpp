/*
 * Keeps one GL texture per engine texture, keyed by the texture's address. Both get and getCube
 * check the kind and pass on to upload, which returns the stored copy while owner and version
 * still match and otherwise fills it again. The weak owner pointer never keeps a texture alive; it
 * only shows whether the address still belongs to the same one. Uploads, collect and the
 * destructor all call GL, so the context must be current.
 */
#include "render/gl/gl_texture_cache.h"

#include "render/texture.h"

namespace engine {

namespace {

// Counted in frames, not time: about 5 seconds at 60 frames per second.
constexpr std::uint64_t kKeepFrames = 300;

}  // namespace

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture, std::uint64_t frame) {
  if (!texture || texture->kind() != TextureKind::Flat) return 0;
  return upload(texture, frame);
}

GLuint GlTextureCache::getCube(const std::shared_ptr<Texture>& texture, std::uint64_t frame) {
  if (!texture || texture->kind() != TextureKind::Cube) return 0;
  return upload(texture, frame);
}

GLuint GlTextureCache::upload(const std::shared_ptr<Texture>& texture, std::uint64_t frame) {
  Entry& entry = textures_[texture.get()];
  // Stamped before the early return, so a plain cache hit also keeps the copy from being
  // collected.
  entry.lastFrame = frame;
  // A fresh entry has an expired owner, so it counts as different and goes on to the upload.
  const bool same = !entry.owner.expired() && entry.owner.lock() == texture;
  if (same && entry.version == texture->version() && entry.id) return entry.id;
  // A new texture at a gone one's address may be of the other kind: GL ties a name to one.
  if (!same && entry.id) {
    glDeleteTextures(1, &entry.id);
    entry.id = 0;
  }
  if (!entry.id) glGenTextures(1, &entry.id);
  const bool cube = texture->kind() == TextureKind::Cube;
  const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glBindTexture(target, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Four bytes a pixel: a 256 x 256 face takes 262144 bytes, so face 2 starts at byte 524288.
  const std::size_t faceBytes = std::size_t(texture->width()) * std::size_t(texture->height()) * 4;
  for (int face = 0; face < texture->faceCount(); ++face) {
    // The texture keeps its faces in GL's own order: +x, -x, +y, -y, +z, -z.
    const GLenum faceTarget = cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : target;
    glTexImage2D(faceTarget, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->pixels().data() + std::size_t(face) * faceBytes);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A cube map is seamless only when its edges clamp.
  const GLint wrap = texture->wrap() == TextureWrap::Repeat && !cube ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  if (cube) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
  switch (texture->filter()) {
    case TextureFilter::Nearest:
      // Only level 0 exists here, and GL's default minifying filter expects mipmaps, so the filter
      // must be set for the texture to be complete.
      glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      break;
    case TextureFilter::Linear:
      glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
    case TextureFilter::Trilinear:
      // Must follow the loop above, as the smaller levels are computed from level 0 of each face.
      glGenerateMipmap(target);
      glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      break;
  }
  glBindTexture(target, 0);
  entry.owner = texture;
  entry.version = texture->version();
  return entry.id;
}

void GlTextureCache::collect(std::uint64_t frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A copy last used in frame 100 stays through frame 400 and goes in frame 401. If its texture
    // is still alive, the next request uploads it again.
    if (it->second.owner.expired() || frame > it->second.lastFrame + kKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
