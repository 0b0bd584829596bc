/*
 * Owns the OpenGL objects of one off-screen picture and remakes their storage when its size
 * changes. resize() has to come first: it makes the framebuffer and its attachments, and until
 * then scratch() returns 0. A non-zero framebuffer_ marks that the picture exists, and release()
 * goes back to the state before the first resize. Making and freeing need a current OpenGL
 * context.
 */
#include "render/gl/gl_framebuffer.h"

#include "core/log.h"

namespace engine {

GlFramebuffer::~GlFramebuffer() {
  release();
}

void GlFramebuffer::release() {
  if (!framebuffer_) return;
  const GLuint textures[] = {color_, scratch_};
  // color_ comes first in the array, so a count of 1 leaves out a missing scratch texture.
  glDeleteTextures(scratch_ ? 2 : 1, textures);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
  framebuffer_ = color_ = scratch_ = depth_ = 0;
  width_ = height_ = 0;
}

void GlFramebuffer::makeColorTexture(GLuint texture) const {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GLuint GlFramebuffer::scratch() {
  if (!scratch_ && framebuffer_) {
    glGenTextures(1, &scratch_);
    makeColorTexture(scratch_);
  }
  return scratch_;
}

void GlFramebuffer::releaseScratch() {
  if (scratch_) glDeleteTextures(1, &scratch_);
  scratch_ = 0;
}

bool GlFramebuffer::resize(int width, int height) {
  if (width == width_ && height == height_ && framebuffer_) return false;
  // Stored before makeColorTexture(), which takes the size from these fields.
  width_ = width;
  height_ = height;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    if (withDepth_) glGenRenderbuffers(1, &depth_);
  }
  makeColorTexture(color_);
  // A copy at the old size is of no use: it is made again when next asked for.
  if (scratch_) glDeleteTextures(1, &scratch_);
  scratch_ = 0;
  // Stays bound on return, so a caller drawing elsewhere has to bind its own framebuffer again.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth_) {
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::error("the {}x{} frame buffer is incomplete (0x{:04x})", width, height, unsigned(status));
  }
  return true;
}

}  // namespace engine
