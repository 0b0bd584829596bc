#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/PanelFit.h"

namespace game {
namespace {

using engine::Rect;

// Where a panel goes for the banners and the screen it has: a move out from under a banner
// the shortest way that stays on the screen, a shrink only when no move fits.
TEST(PanelFitTest, MovesTheLeastWayOffTheBannersAndShrinksOnlyWithoutRoom) {
  const Rect rectangle{12, 458, 300, 250};  // the medium rectangle, top left of 1280 x 720
  const Rect strip{360, 644, 560, 70};      // the banner strip at the top
  struct Case {
    const char* name;
    Rect panel;
    engine::vec2 screen;
    std::vector<Rect> covers;
    engine::vec2 shift;
    float scale;
  };
  const std::vector<Case> cases = {
      {"clear already", {260, 130, 760, 460}, {1280, 720}, {strip}, {0, 0}, 1.0f},
      {"right of the rectangle", {260, 130, 760, 460}, {1280, 720}, {rectangle}, {60, 0}, 1.0f},
      {"under the strip", {260, 200, 760, 460}, {1280, 720}, {strip}, {0, -24}, 1.0f},
      {"too wide for a portrait screen", {-22, 400, 844, 500}, {800, 1280}, {}, {0, 0}, 0.925f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PanelFit::Fit fit = PanelFit::fit(c.panel, c.screen, c.covers, 8.0f);
    EXPECT_NEAR(fit.shift.x, c.shift.x, 0.5f);
    EXPECT_NEAR(fit.shift.y, c.shift.y, 0.5f);
    EXPECT_NEAR(fit.scale, c.scale, 1e-3f);
  }
}

TEST(PanelFitTest, A43ScreenWithTheRectangleUpTakesThePanelBelowItSlightlySmaller) {
  // 1024 x 768: the rectangle leaves no room at the side, and just too little below.
  const Rect rectangle{9.6f, 548.4f, 240, 200};
  const Rect panel{107, 107, 811, 555};
  const PanelFit::Fit fit = PanelFit::fit(panel, {1024, 768}, {rectangle}, 8.0f);
  EXPECT_LT(fit.scale, 1.0f);
  EXPECT_GE(fit.scale, PanelFit::kSmallestScale);
  const engine::vec2 size = panel.size() * fit.scale;
  const engine::vec2 centre = panel.center() + fit.shift;
  EXPECT_LE(centre.y + size.y / 2, rectangle.y - 8.0f + 0.01f) << "below the rectangle";
  EXPECT_GE(centre.y - size.y / 2, 8.0f - 0.01f) << "above the screen's bottom";
}

}  // namespace
}  // namespace game
