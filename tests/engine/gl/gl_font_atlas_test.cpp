#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/gl/gl_font.h"

namespace engine {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Small labels are drawn from the atlas's smaller copies, where one texel averages a block of
// the full atlas and filtering reads one texel past a glyph's edge. If that reach takes in
// the ink of a neighbouring glyph, a faint bar shows beside the letter ("BACK|"): at every
// level the GPU makes, what a glyph's quad can sample holds no ink but its own.
TEST(GlFontAtlasTest, NoGlyphCanSampleTheInkOfAnother) {
  std::ifstream file(kFont, std::ios::binary);
  if (!file) GTEST_SKIP() << "no interface font at " << kFont;
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), {});
  const std::optional<GlFont::Atlas> atlas = GlFont::bake(data, 48.0f, kFont);
  ASSERT_TRUE(atlas);
  ASSERT_GE(atlas->mipLevels, 2) << "small labels need the smaller copies";
  for (char32_t c = U'!'; c <= U'~'; ++c) EXPECT_TRUE(atlas->glyphs.contains(c)) << int(c);

  const int width = atlas->width;
  const int height = atlas->height;
  const auto inked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height &&
           atlas->pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] > 0;
  };
  int bleeding = 0;
  for (const auto& [codepoint, glyph] : atlas->glyphs) {
    const int x0 = int(std::lround(glyph.x0 * float(width)));
    const int y0 = int(std::lround(glyph.y0 * float(height)));
    const int x1 = int(std::lround(glyph.x1 * float(width)));
    const int y1 = int(std::lround(glyph.y1 * float(height)));
    if (x1 <= x0 || y1 <= y0) continue;  // a space
    bool clean = true;
    for (int level = 0; level <= atlas->mipLevels && clean; ++level) {
      const int block = 1 << level;
      // The texels of this level the quad's filtering can reach, as full-atlas pixels.
      const int left = (x0 / block - 1) * block;
      const int top = (y0 / block - 1) * block;
      const int right = ((x1 + block - 1) / block + 1) * block;
      const int bottom = ((y1 + block - 1) / block + 1) * block;
      for (int y = top; y < bottom && clean; ++y) {
        for (int x = left; x < right && clean; ++x) {
          const bool own = x >= x0 && x < x1 && y >= y0 && y < y1;
          if (!own && inked(x, y)) {
            clean = false;
            ADD_FAILURE() << "glyph U+" << std::hex << int(codepoint) << std::dec
                          << " reaches ink at (" << x << ", " << y << ") at level " << level;
          }
        }
      }
    }
    if (!clean) ++bleeding;
  }
  EXPECT_EQ(bleeding, 0);
}

}  // namespace
}  // namespace engine
