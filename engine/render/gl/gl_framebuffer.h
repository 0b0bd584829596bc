#pragma once

#include <epoxy/gl.h>

namespace engine {

// Class representing a picture the GL backend draws into (a private part of it): an RGBA8
// colour texture with a depth buffer (or none, for a copy nothing is drawn into with depth),
// and a second texture of the same size that filters copy the picture into before they read
// it, made the first time a filter asks for it (most pictures are never filtered, and each
// texture is a whole picture's worth of memory).
class GlFramebuffer {
 public:
  enum class Depth { With, Without };

  explicit GlFramebuffer(Depth depth = Depth::With) : withDepth_(depth == Depth::With) {}
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // Makes the picture this size in pixels; true when it was made anew (its pixels are then
  // undefined).
  bool resize(int width, int height);

  GLuint id() const { return framebuffer_; }
  GLuint color() const { return color_; }
  // The filters' copy texture, made at the picture's size on first use.
  GLuint scratch();
  // Frees the filters' copy texture, if there is one, until it is next asked for.
  void releaseScratch();
  bool holdsScratch() const { return scratch_ != 0; }
  // Frees the picture and its copy until the next resize makes them again.
  void release();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // Gives `texture` colour storage at the picture's size.
  void makeColorTexture(GLuint texture) const;

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint scratch_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool withDepth_ = true;
};

}  // namespace engine
