/*
 * Moves an object one frame at a time and checks which points its trail keeps, how long they live,
 * and how width and colour follow a point's age. The cases share a setup of 0.5 s trail time and
 * 1.0 minimum vertex distance, and their positions and frame counts are chosen around those two
 * numbers. Positions are set before the frame runs, since points are recorded during it.
 */
#include <gtest/gtest.h>

#include "core/time.h"
#include "render/trail_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

using testing::RenderTest;

class Trails : public RenderTest {
 protected:
  TrailRenderer* makeTrail() {
    auto* trail = engine.createObject("bullet")->addComponent<TrailRenderer>();
    trail->setTime(0.5f);
    trail->setMinVertexDistance(1.0f);
    return trail;
  }
  // One frame with the object moved to `z` first.
  void frameAt(TrailRenderer* trail, float z) {
    trail->transform()->setPosition({0, 0, z});
    engine.runFrame();
  }
};

TEST_F(Trails, RecordsAPointEachTimeTheObjectHasMovedFarEnough) {
  TrailRenderer* trail = makeTrail();
  // The steps to 0.5 and 1.5 lie 0.5 and 0.3 from the last recorded point, under the minimum of
  // 1.0, so three of the five frames leave a point.
  for (float z : {0.0f, 0.5f, 1.2f, 1.5f, 4.0f}) frameAt(trail, z);
  ASSERT_EQ(trail->positionCount(), 3u);
  EXPECT_EQ(trail->points()[0].position.z, 0.0f);
  EXPECT_EQ(trail->points()[1].position.z, 1.2f);
  EXPECT_EQ(trail->points()[2].position.z, 4.0f);
}

TEST_F(Trails, PointsFadeAfterTheTrailTimeOfGameTime) {
  TrailRenderer* trail = makeTrail();
  frameAt(trail, 0.0f);
  frameAt(trail, 2.0f);
  // At 60 frames a second this reaches frame 30, where the older point has aged 29/60 = 0.483 s,
  // just inside 0.5 s. Three more frames bring the ages to 32/60 and 31/60 s, both past it.
  engine.runFrames(28);
  EXPECT_EQ(trail->positionCount(), 2u);
  engine.runFrames(3);
  // Both have faded; a trail standing still keeps one fresh point at its object.
  ASSERT_EQ(trail->positionCount(), 1u);
  EXPECT_EQ(trail->points()[0].position.z, 2.0f);
  EXPECT_DOUBLE_EQ(trail->points()[0].time, Time::time());
}

TEST_F(Trails, NotEmittingRecordsNothingNew) {
  TrailRenderer* trail = makeTrail();
  frameAt(trail, 0.0f);
  trail->setEmitting(false);
  frameAt(trail, 10.0f);
  EXPECT_EQ(trail->positionCount(), 1u);
}

TEST_F(Trails, DisabledTrailRecordsNothingAndStartsAfreshWhenEnabled) {
  TrailRenderer* trail = makeTrail();
  frameAt(trail, 0.0f);
  trail->setEnabled(false);
  frameAt(trail, 5.0f);
  EXPECT_EQ(trail->positionCount(), 1u);
  trail->setEnabled(true);
  frameAt(trail, 6.0f);
  // A count of 2 here would mean the point at z = 0 had survived, drawing a streak across the
  // stretch travelled while disabled.
  ASSERT_EQ(trail->positionCount(), 1u);
  EXPECT_EQ(trail->points()[0].position.z, 6.0f);
}

TEST_F(Trails, WidthAndColourRunFromStartToEndByAge) {
  TrailRenderer* trail = makeTrail();
  trail->setStartWidth(0.2f);
  trail->setEndWidth(0.0f);
  trail->setStartColor(colors::kWhite);
  trail->setEndColor(colors::kClear);
  EXPECT_FLOAT_EQ(trail->widthAt(0.0), 0.2f);
  // An age of 0.25 s is half of the 0.5 s trail time, so width is halfway from 0.2 to 0 and alpha
  // halfway from 1 to 0. The age of 3.0 below shows that ages past the end are held at the end
  // value.
  EXPECT_FLOAT_EQ(trail->widthAt(0.25), 0.1f);
  EXPECT_FLOAT_EQ(trail->widthAt(3.0), 0.0f);
  EXPECT_FLOAT_EQ(trail->colorAt(0.25).a, 0.5f);
}

TEST_F(Trails, NegativeTimeMeansPointsVanishAtOnce) {
  TrailRenderer* trail = makeTrail();
  trail->setTime(-1.0f);
  EXPECT_EQ(trail->time(), 0.0f);
  frameAt(trail, 0.0f);
  frameAt(trail, 3.0f);
  EXPECT_EQ(trail->positionCount(), 1u);
  // With a trail time of zero there is no age range to divide by, so even a brand new point takes
  // the end width.
  EXPECT_FLOAT_EQ(trail->widthAt(0.0), trail->endWidth());
}

}  // namespace
}  // namespace engine
