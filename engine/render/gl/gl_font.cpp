/*
 * Turns a TrueType file into a one-channel atlas texture, and text into triangles that sample it.
 * load() reads the file, takes the vertical metrics, has bake() pack the glyphs on the CPU and
 * uploads the result; measure() and layout() then read glyphs_, ascent_ and descent_ without
 * changing them. Text is decoded from UTF-8, broken into lines, measured again and placed as
 * quads. Glyph metrics are held at bakeSize_ and scaled by size / bakeSize_ when used. load() and
 * the destructor call OpenGL and need its context current.
 */
#include "render/gl/gl_font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "core/log.h"

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 2048;  // room for the padding below
// Empty texels between glyphs, and the smaller copies of the atlas made for small labels: a
// texel of the last level spans 2^3 = 8 of the full atlas, and filtering reaches one texel
// beyond a glyph's edge, so 16 keep every level's glyphs apart.
constexpr int kGlyphPadding = 16;
constexpr int kAtlasMipLevels = 3;

// Decodes UTF-8; a broken sequence yields U+FFFD and moves on by one byte.
std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence's length: 0xC3 starts with the bits 110, so 2. A stray
    // continuation byte such as 0xA9 fits no case and gives 0.
    int length = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    if (length == 0 || i + std::size_t(length) > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x7F >> 2 = 0x1F, which leaves 3,
    // and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(valid ? code : U'\uFFFD');
    i += valid ? std::size_t(length) : 1;
  }
  return out;
}

struct Character {
  char32_t code;
  float size;
};

// A line while it is laid out. The width is a running total during breaking and is worked out
// again before placing; the size ends as the largest pixel size on the line.
struct Line {
  std::vector<Character> characters;
  float width = 0.0f;
  float size = 0.0f;
};

}  // namespace

GlFont::~GlFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

std::optional<GlFont::Atlas> GlFont::bake(const std::vector<unsigned char>& ttf, float bakeSize,
                                          const std::string& path) {
  struct Span {
    char32_t first;
    int count;
  };
  // First code point and count: {0x20, 0x5F} covers 0x20 to 0x7E. A character outside these spans
  // is shown by glyph() as a question mark.
  const Span spans[] = {{0x20, 0x5F},  {0xA0, 0x60},  {0x2013, 0x14}, {0x2190, 0x4},
                        {0x2605, 0x2}, {0x2713, 0x1}, {0x25B6, 0x1},  {0x25C0, 0x1}};
  std::vector<std::vector<stbtt_packedchar>> packed;
  // The ranges point into packed, which has to stay alive and unresized until packing is done.
  std::vector<stbtt_pack_range> ranges;
  for (const Span& span : spans) packed.emplace_back(std::size_t(span.count));
  for (std::size_t i = 0; i < std::size(spans); ++i) {
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE scales by the em square rather than by ascent minus descent, which matches
    // the em scale load() uses for ascent_ and descent_.
    range.font_size = STBTT_POINT_SIZE(bakeSize);
    range.first_unicode_codepoint_in_range = int(spans[i].first);
    range.num_chars = spans[i].count;
    range.chardata_for_range = packed[i].data();
    ranges.push_back(range);
  }
  Atlas atlas;
  atlas.width = kAtlasWidth;
  atlas.height = kAtlasHeight;
  atlas.mipLevels = kAtlasMipLevels;
  atlas.pixels.assign(std::size_t(kAtlasWidth) * kAtlasHeight, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas.pixels.data(), kAtlasWidth, kAtlasHeight, kAtlasWidth,
                       kGlyphPadding, nullptr)) {
    Log::error("interface font '{}': the glyph atlas cannot be set up", path);
    return std::nullopt;
  }
  // Doubles the texels of a glyph in both directions, while xoff to xoff2 stay in bake-size
  // pixels. Quads must therefore be sized from those offsets, not from the atlas rectangle.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const int fitted = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), int(ranges.size()));
  stbtt_PackEnd(&pack);
  if (!fitted) Log::warning("interface font '{}': some glyphs did not fit the atlas", path);

  for (std::size_t i = 0; i < std::size(spans); ++i) {
    for (int k = 0; k < spans[i].count; ++k) {
      const stbtt_packedchar& c = packed[i][std::size_t(k)];
      // A glyph that found no room keeps its zeroed entry; leaving it out of the map lets glyph()
      // fall back to the question mark.
      if (c.x1 <= c.x0 && c.xadvance == 0.0f) continue;
      atlas.glyphs[spans[i].first + char32_t(k)] = {float(c.x0) / kAtlasWidth,
                                                    float(c.y0) / kAtlasHeight,
                                                    float(c.x1) / kAtlasWidth,
                                                    float(c.y1) / kAtlasHeight,
                                                    c.xoff,
                                                    c.yoff,
                                                    c.xoff2,
                                                    c.yoff2,
                                                    c.xadvance};
    }
  }

  return atlas;
}

bool GlFont::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::error("interface font '{}' cannot be read: text will not be drawn", path);
    return false;
  }
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    Log::error("interface font '{}' is not a TrueType font: text will not be drawn", path);
    return false;
  }
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Scales font units so that the em is 1: with 1000 units to the em, an ascent of 930 becomes
  // 0.93. The descent is negative, so ascent_ - descent_ is a line's height in ems.
  const float unitsToEm = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  // Sizes are em heights, as font sizes usually are.
  ascent_ = float(ascent) * unitsToEm;
  descent_ = float(descent) * unitsToEm;

  std::optional<Atlas> atlas = bake(data, bakeSize_, path);
  if (!atlas) return false;
  glyphs_ = std::move(atlas->glyphs);
  const std::vector<unsigned char>& pixels = atlas->pixels;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The rows are tightly packed bytes. A width that is no multiple of 4 would be read skewed under
  // the default alignment of 4, which is put back after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
               pixels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Small labels sample the smaller levels; the padding keeps their glyphs apart down to the
  // last level made, so no edge of a neighbour shows beside a letter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAtlasMipLevels);
  // Has to follow the upload and GL_TEXTURE_MAX_LEVEL, which stops it at level 3, 128 by 256
  // texels.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// The pointer leads into glyphs_ and is good until load() replaces the map. It is null when
// neither the character nor '?' was baked, as before loading.
const GlFont::Glyph* GlFont::glyph(char32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  // Anything the atlas lacks shows as a question mark rather than vanishing.
  it = glyphs_.find(U'?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

// Sums scaled advances: 24 at a bake size of 48 adds 8 to the width of 16-pixel text. Line feeds
// get no special treatment, so the text should be a single line.
float GlFont::measure(std::string_view text, float pixelSize) const {
  float width = 0.0f;
  for (char32_t code : decode(text)) {
    if (const Glyph* g = glyph(code)) width += g->advance * pixelSize / bakeSize_;
  }
  return width;
}

// Works in three steps: characters are split into lines, the lines are measured, and quads are
// placed from the top line down. They are appended, so what out already holds stays.
void GlFont::layout(const std::vector<TextRun>& runs, float scale, const Rect& rect,
                    TextAlignment alignment, bool wrap, const float color[4],
                    std::vector<GlUiVertex>& out) const {
  if (!loaded()) return;
  std::vector<Line> lines(1);
  // Index in the current line just after its last space, where it may break.
  std::size_t breakAt = 0;
  for (const TextRun& run : runs) {
    const float size = std::max(1.0f, float(run.fontSize) * scale);
    for (char32_t code : decode(run.text)) {
      Line* line = &lines.back();
      if (code == U'\n') {
        if (line->size == 0.0f) line->size = size;
        // Adding a line may move the others in memory, so the line pointer is fetched again for
        // the next character.
        lines.emplace_back();
        breakAt = 0;
        continue;
      }
      if (code == U'\r') continue;
      const Glyph* g = glyph(code);
      if (!g) continue;
      const float advance = g->advance * size / bakeSize_;
      // A space does not start a new line but may hang over the edge, and a character too wide for
      // an empty line is placed anyway, so no empty lines pile up.
      if (wrap && line->width + advance > rect.width + 0.5f && !line->characters.empty() &&
          code != U' ') {
        Line next;
        // Moves the unfinished word down: in "ab cd" breakAt is 3, so 'c' goes to the next line.
        // Without a space to break at, the word is cut before this character.
        if (breakAt > 0) {
          next.characters.assign(line->characters.begin() + std::ptrdiff_t(breakAt),
                                 line->characters.end());
          line->characters.resize(breakAt);
        }
        // Characters may come from runs of different sizes, so each is measured at its own.
        // glyph() is not null here, since characters without a glyph were skipped.
        for (const Character& moved : next.characters) {
          next.width += glyph(moved.code)->advance * moved.size / bakeSize_;
        }
        lines.push_back(std::move(next));
        line = &lines.back();
        breakAt = 0;
      }
      line->characters.push_back({code, size});
      line->width += advance;
      if (code == U' ') breakAt = line->characters.size();
    }
  }
  // Widths and heights once the breaks are known; trailing spaces do not count for placing.
  float total = 0.0f;
  for (Line& line : lines) {
    line.width = 0.0f;
    std::size_t end = line.characters.size();
    while (end > 0 && line.characters[end - 1].code == U' ') --end;
    for (std::size_t i = 0; i < line.characters.size(); ++i) {
      const Character& c = line.characters[i];
      line.size = std::max(line.size, c.size);
      if (i < end) line.width += glyph(c.code)->advance * c.size / bakeSize_;
    }
    // A line still without a size has no characters and no line feed, as after a closing line
    // feed, and takes the last run's size.
    if (line.size == 0.0f)
      line.size = runs.empty() ? 14.0f * scale : float(runs.back().fontSize) * scale;
    total += line.size * (ascent_ - descent_);
  }

  // The alignment's number is read as row * 3 + column: 5 gives column 2 and row 1, the right edge
  // at mid height. The enum's order must keep to this.
  const int column = int(alignment) % 3;
  const int row = int(alignment) / 3;
  const float top = rect.y + rect.height;
  // y grows upwards. In a rectangle from 100 to 160, text 20 pixels high starts at 160 for the
  // top, 140 for the middle and 120 for the bottom.
  float penY = row == 0 ? top : row == 1 ? top - (rect.height - total) * 0.5f : rect.y + total;
  for (const Line& line : lines) {
    const float baseline = penY - line.size * ascent_;
    float penX = column == 0   ? rect.x
                 : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                               : rect.x + rect.width - line.width;
    for (const Character& c : line.characters) {
      const Glyph* g = glyph(c.code);
      const float s = c.size / bakeSize_;
      // A glyph without width adds no triangles, but the pen still moves on.
      if (g->right > g->left) {
        const float x0 = penX + g->left * s;
        const float x1 = penX + g->right * s;
        // Glyph offsets run downwards and pixels upwards, hence the minus: with s = 0.5 and the
        // baseline at 100, a top of -30 gives y1 = 115.
        const float y0 = baseline - g->bottom * s;
        const float y1 = baseline - g->top * s;
        const GlUiVertex a{x0, y1, color[0], color[1], color[2], color[3], g->x0, g->y0};
        const GlUiVertex b{x1, y1, color[0], color[1], color[2], color[3], g->x1, g->y0};
        const GlUiVertex cc{x1, y0, color[0], color[1], color[2], color[3], g->x1, g->y1};
        const GlUiVertex d{x0, y0, color[0], color[1], color[2], color[3], g->x0, g->y1};
        out.insert(out.end(), {a, b, cc, a, cc, d});
      }
      penX += g->advance * s;
    }
    penY -= line.size * (ascent_ - descent_);
  }
}

}  // namespace engine
