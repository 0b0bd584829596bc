#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "render/gl/gl_font.h"
#include "render/gl/gl_program.h"
#include "ui/overlay_label.h"
#include "ui/ui_draw_item.h"

namespace engine {

// Class representing the interface pass of the GL backend (a private part of it): draws the
// interface's draw list back to front (plain and filled images: horizontal, vertical and
// radial fills; texts; turns about the pivot; scroll-view clipping), then the overlay
// labels on top. Neighbouring items with the same clipping share one draw call.
class GlUiPainter {
 public:
  GlUiPainter() = default;
  ~GlUiPainter();
  GlUiPainter(const GlUiPainter&) = delete;
  GlUiPainter& operator=(const GlUiPainter&) = delete;

  // Builds the program and bakes the font; false when the program cannot be built (a missing
  // font only leaves text out).
  bool init(const std::string& fontPath);
  // Draws into the bound framebuffer of this size; returns the draw calls made.
  int draw(const std::vector<UiDrawItem>& items, const std::vector<OverlayLabel>& labels, int width,
           int height);

 private:
  struct Batch {
    bool clipped = false;
    Rect clip;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  void appendImage(const UiDrawItem& item, std::vector<GlUiVertex>& out) const;
  void appendText(const UiDrawItem& item, std::vector<GlUiVertex>& out) const;

  GlProgram program_;
  GlFont font_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  std::vector<GlUiVertex> vertices_;
};

}  // namespace engine
