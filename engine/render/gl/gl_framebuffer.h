#pragma once

#include <epoxy/gl.h>

namespace engine {

// Class representing a picture the GL backend draws into (a private part of it): an RGBA8
// colour texture with a depth buffer, and a second texture of the same size that filters
// copy the picture into before they read it.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // Makes the picture this size in pixels; true when it was made anew (its pixels are then
  // undefined).
  bool resize(int width, int height);

  GLuint id() const { return framebuffer_; }
  GLuint color() const { return color_; }
  GLuint scratch() const { return scratch_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint scratch_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
