#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "ui/rect.h"
#include "ui/rich_text.h"
#include "ui/text_alignment.h"

namespace engine {

// What an interface vertex's fragment shows: font coverage from the atlas, or a shape of
// the picture's rectangle, u and v then running 0 to 1 across it.
enum class GlUiShape { Glyph = 0, Plain = 1, Dot = 2, Ring = 3, Star = 4, Button = 5, Scope = 6 };

// Vertex of the interface pass: pixels from the bottom left, colour, atlas or rectangle
// coordinate, the shape and the rectangle's width over height.
struct GlUiVertex {
  float x;
  float y;
  float r;
  float g;
  float b;
  float a;
  float u;
  float v;
  float shape = 0.0f;
  float aspect = 1.0f;
};

// Class representing the interface's font on the GPU (a private part of the GL backend): a
// TrueType face baked once by stb_truetype into a coverage atlas (Latin-1, dashes, arrows,
// stars), and the layout of text in
// a rectangle: runs of different sizes, line breaks, wrapping at spaces and the nine
// alignments.
class GlFont {
 public:
  GlFont() = default;
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  struct Glyph {
    float x0, y0, x1, y1;            // atlas coordinates (0..1)
    float left, top, right, bottom;  // offsets from the pen at the bake size, y down
    float advance;
  };
  // The glyphs baked into one coverage picture, before it goes to the GPU: `mipLevels`
  // smaller copies of it are made there for small labels.
  struct Atlas {
    int width = 0;
    int height = 0;
    int mipLevels = 0;
    std::vector<unsigned char> pixels;  // one byte per texel, rows from the top
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  // Bakes the glyphs of a TrueType file's bytes at `bakeSize` pixels; none (with a log line
  // naming `path`) when they cannot be.
  static std::optional<Atlas> bake(const std::vector<unsigned char>& ttf, float bakeSize,
                                   const std::string& path);

  // Reads and bakes the font; false (with a log line) when the file is missing or bad.
  bool load(const std::string& path);
  bool loaded() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }

  // Width in pixels of one line of text at a pixel size.
  float measure(std::string_view text, float pixelSize) const;
  // Appends two triangles per visible glyph of `runs` laid out in `rect` (pixels from the
  // bottom left); run sizes are multiplied by `scale` to give pixels.
  void layout(const std::vector<TextRun>& runs, float scale, const Rect& rect,
              TextAlignment alignment, bool wrap, const float color[4],
              std::vector<GlUiVertex>& out) const;

 private:
  const Glyph* glyph(char32_t codepoint) const;

  std::unordered_map<char32_t, Glyph> glyphs_;
  float bakeSize_ = 48.0f;
  float ascent_ = 0.93f;
  float descent_ = -0.24f;
  GLuint texture_ = 0;
};

}  // namespace engine
