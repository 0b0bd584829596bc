/*
 * Draws a simple scene with a filter component on the camera's own object and reads pixels to see
 * what the filter did to the picture. Where a change has to be proved, the same scene is first
 * drawn without the filter as a baseline.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "render/color_tint_filter.h"
#include "render/radial_blur_filter.h"

namespace engine::testing {
namespace {

using GlFilters = GlFixture;

TEST_F(GlFilters, ColourTintWashesThePictureTowardItsColour) {
  Camera* camera = makeCamera("Camera");
  place({0, 0, 3}, material(colors::kWhite), nullptr, 4.0f);
  draw();
  ASSERT_EQ(centre().g, 255);
  auto* tint = camera->gameObject()->addComponent<ColorTintFilter>();
  tint->color = {1.0f, 0.0f, 0.0f, 1.0f};
  tint->strength = 1.0f;
  draw();
  EXPECT_GT(centre().r, 240);
  EXPECT_LT(centre().g, 10);
  EXPECT_LT(centre().b, 10);
}

TEST_F(GlFilters, HalfStrengthTintMixesHalfWay) {
  Camera* camera = makeCamera("Camera");
  place({0, 0, 3}, material(colors::kWhite), nullptr, 4.0f);
  auto* tint = camera->gameObject()->addComponent<ColorTintFilter>();
  tint->color = {1.0f, 0.0f, 0.0f, 1.0f};
  tint->strength = 0.5f;
  draw();
  EXPECT_GT(centre().r, 240);
  // White keeps half its green when mixed evenly with red: 255 * 0.5 is about 128. Red stays full,
  // since both colours have it.
  EXPECT_NEAR(centre().g, 128, 3);
}

TEST_F(GlFilters, DisabledTintLeavesThePictureAlone) {
  Camera* camera = makeCamera("Camera");
  place({0, 0, 3}, material(colors::kWhite), nullptr, 4.0f);
  auto* tint = camera->gameObject()->addComponent<ColorTintFilter>();
  tint->setEnabled(false);
  draw();
  EXPECT_EQ(centre().g, 255);
}

TEST_F(GlFilters, TintStaysInsideItsCamerasViewport) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kWhite);
  camera->setRect({0.0f, 0.0f, 0.5f, 1.0f});
  auto* tint = camera->gameObject()->addComponent<ColorTintFilter>();
  tint->color = {0.0f, 0.0f, 1.0f, 1.0f};
  Camera* right = makeCamera("Right", 1.0f);
  right->setClearFlags(ClearFlags::SolidColor);
  right->setBackgroundColor(colors::kWhite);
  right->setRect({0.5f, 0.0f, 0.5f, 1.0f});
  draw();
  // Blue tint takes the red out of white, so red tells the halves apart: x = 40 is tinted, x = 120
  // belongs to the camera without a filter.
  EXPECT_LT(at(kWidth / 4, kHeight / 2).r, 10);
  EXPECT_EQ(at(kWidth * 3 / 4, kHeight / 2).r, 255);
}

TEST_F(GlFilters, RadialBlurSmearsASharpEdge) {
  Camera* camera = makeCamera("Camera");
  camera->setClearFlags(ClearFlags::SolidColor);
  camera->setBackgroundColor(colors::kBlack);
  // A white block on the right half: beside its inner edge, the blur pulls black in.
  place({2.5f, 0, 6}, material(colors::kWhite), nullptr, 3.0f);
  draw();
  // Scans the middle row from the left for the first bright pixel. If there is none, edgeX ends at
  // kWidth and the assert below stops the test; otherwise the reads at edgeX + 6 stay inside the
  // picture.
  int edgeX = 0;
  while (edgeX < kWidth && at(edgeX, kHeight / 2).r < 128) ++edgeX;
  ASSERT_LT(edgeX, kWidth - 20);
  // Taken before the blur is added, because the next draw() replaces the pixels.
  const int inside = at(edgeX + 6, kHeight / 2).r;
  auto* blur = camera->gameObject()->addComponent<RadialBlurFilter>();
  blur->strength = 0.5f;
  blur->sampleCount = 16;
  draw();
  EXPECT_EQ(inside, 255);
  EXPECT_LT(at(edgeX + 6, kHeight / 2).r, 230);
}

}  // namespace
}  // namespace engine::testing
