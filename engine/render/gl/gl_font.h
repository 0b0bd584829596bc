#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "ui/rect.h"
#include "ui/rich_text.h"
#include "ui/text_alignment.h"

namespace engine {

// Vertex of the interface pass: pixels from the bottom left, colour, atlas coordinate.
struct GlUiVertex {
  float x;
  float y;
  float r;
  float g;
  float b;
  float a;
  float u;
  float v;
};

// Class representing the interface's font on the GPU (a private part of the GL backend): a
// TrueType face baked once by stb_truetype into a coverage atlas (Latin-1, dashes, arrows,
// stars), with a white patch so plain rectangles share the atlas, and the layout of text in
// a rectangle: runs of different sizes, line breaks, wrapping at spaces and the nine
// alignments.
class GlFont {
 public:
  GlFont() = default;
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  // Reads and bakes the font; false (with a log line) when the file is missing or bad.
  bool load(const std::string& path);
  bool loaded() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }
  // Atlas coordinate of a fully covered texel, for plain rectangles.
  float whiteU() const { return whiteU_; }
  float whiteV() const { return whiteV_; }

  // Width in pixels of one line of text at a pixel size.
  float measure(std::string_view text, float pixelSize) const;
  // Appends two triangles per visible glyph of `runs` laid out in `rect` (pixels from the
  // bottom left); run sizes are multiplied by `scale` to give pixels.
  void layout(const std::vector<TextRun>& runs, float scale, const Rect& rect,
              TextAlignment alignment, bool wrap, const float color[4],
              std::vector<GlUiVertex>& out) const;

 private:
  struct Glyph {
    float x0, y0, x1, y1;            // atlas coordinates (0..1)
    float left, top, right, bottom;  // offsets from the pen at the bake size, y down
    float advance;
  };
  const Glyph* glyph(char32_t codepoint) const;

  std::unordered_map<char32_t, Glyph> glyphs_;
  float bakeSize_ = 48.0f;
  float ascent_ = 0.93f;
  float descent_ = -0.24f;
  GLuint texture_ = 0;
  float whiteU_ = 0.0f;
  float whiteV_ = 0.0f;
};

}  // namespace engine
