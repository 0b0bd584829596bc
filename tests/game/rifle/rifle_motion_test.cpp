/*
 * Steps a rifle rig frame by frame and checks how the gun model rests or swings, and which way,
 * when and how many bullets a shot sends out. Tests that fire from the rig run two frames first
 * and then read the bullet held by the gun. Offset, spread and the choice of bullet by level are
 * checked through static calls without a rig. The spread draws come from the shared random
 * generator, so the seed and the order of the draws decide their result.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "core/random.h"
#include "core/screen.h"
#include "physics/character_controller.h"
#include "rifle/BulletLaunch.h"
#include "rifle_fixture.h"

namespace game::testing {
namespace {

TEST(RifleBob, StandingStillTheModelRisesToASteadyOffsetOf0015Up) {
  RifleRig rig;
  const engine::vec3 rest = rig.gun->positionTemp;
  rig.engine.runFrame();
  EXPECT_LT(rig.gun->transform()->localPosition().y, rest.y - 0.5f) << "it starts a unit low";
  // Six seconds give the rise time to die out, so the next reading is the resting height and not a
  // point on the way up.
  rig.runReal(6.0);
  const engine::vec3 settled = rig.gun->transform()->localPosition();
  EXPECT_NEAR(settled.y, rest.y + 0.015f, 1e-4f);
  EXPECT_NEAR(settled.x, rest.x, 1e-4f);
  // A model still swinging would have moved during this extra second, hence the tighter tolerance
  // than above.
  rig.runReal(1.0);
  EXPECT_NEAR(rig.gun->transform()->localPosition().y, settled.y, 1e-5f) << "no oscillation";
}

TEST(RifleBob, RunningSwingsTheModel) {
  RifleRig rig;
  auto* mover = rig.player->addComponent<engine::CharacterController>();
  rig.fps->motor = mover;
  // Lets the starting rise finish first, as it would otherwise count as swing in the range
  // measured below.
  rig.runReal(4.0);
  // Both limits start beyond any real height, so the first sample replaces them.
  float low = 1e9f;
  float high = -1e9f;
  for (int i = 0; i < 100; ++i) {
    // A speed of 6 units per second, cut down to the distance of one step. The player has to move
    // before each frame for that frame to see it running.
    rig.player->transform()->translate({0.0f, 0.0f, 6.0f * float(RifleRig::kStep)}, true);
    rig.engine.runFrame();
    const float y = rig.gun->transform()->localPosition().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_GT(high - low, 0.01f);
}

TEST(RifleLaunch, WithoutSpreadOrOffsetTheBulletFliesAlongTheView) {
  RifleRig rig;
  rig.view->transform()->setLocalEulerAngles({-10.0f, 30.0f, 0.0f});
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  engine::GameObject* bullet = rig.gun->bullet.get();
  ASSERT_NE(bullet, nullptr);
  const engine::vec3 ahead = rig.view->transform()->forward();
  const engine::vec3 flight = bullet->transform()->forward();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(flight[axis], ahead[axis], 1e-6f) << axis;
  // Depth 0 yields a point on the near plane, about 0.3 in front of the camera, and not the
  // camera's own position. The halves are whole-number divisions, so an odd screen size rounds
  // down.
  const engine::vec3 centre = rig.view->screenToWorldPoint(
      {float(engine::Screen::width() / 2), float(engine::Screen::height() / 2), 0.0f});
  EXPECT_NEAR(glm::distance(bullet->transform()->position(), centre), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(centre, rig.view->transform()->position()), 0.3f, 0.01f)
      << "the near plane";
}

TEST(RifleLaunch, OffsetAddsThousandthsToTheDirection) {
  const engine::vec3 ahead{0.0f, 0.0f, 1.0f};
  const engine::vec3 flight = BulletLaunch::direction(ahead, {3.0f, -2.0f}, 0);
  // The offset is scaled by 0.001 and added before normalising: 3 becomes 0.003 and -2 becomes
  // -0.002. Spread 0 keeps chance out of the result.
  const engine::vec3 want = glm::normalize(engine::vec3(0.003f, -0.002f, 1.0f));
  for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(flight[axis], want[axis]) << axis;
}

TEST(RifleLaunch, SpreadDrawsWholeThousandthsFromMinusSpreadToSpreadMinusOne) {
  for (const int spread : {0, 1, 5}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(BulletLaunch::drawSpread(spread));
    // Zero is put in by hand because the loop adds nothing for spread 0. Spread 1 gives -1 and 0,
    // spread 5 gives -5 to 4, so the upper end is left out.
    std::set<int> want = {0};
    for (int v = -spread; v < spread; ++v) want.insert(v);
    EXPECT_EQ(seen, want) << "spread " << spread;
  }
}

TEST(RifleLaunch, SpreadMovesEachComponentByItsDrawnThousandths) {
  const engine::vec3 ahead = glm::normalize(engine::vec3(0.2f, -0.1f, 1.0f));
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::seed(seed);
    // Drawn in the order x, y, z, one statement each, to match the order in which the launch must
    // draw them. Swapping two draws would pair the numbers with the wrong components.
    const int rx = BulletLaunch::drawSpread(5);
    const int ry = BulletLaunch::drawSpread(5);
    const int rz = BulletLaunch::drawSpread(5);
    // Seeding again replays the same three numbers inside the launch. A further draw there ahead
    // of these would shift the sequence and fail the comparison.
    engine::Random::seed(seed);
    const engine::vec3 flight = BulletLaunch::direction(ahead, {0.0f, 0.0f}, 5);
    const engine::vec3 want =
        glm::normalize(ahead + 0.001f * engine::vec3(float(rx), float(ry), float(rz)));
    for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(flight[axis], want[axis]) << seed;
  }
}

TEST(RifleLaunch, TheBulletFliesOneHundredthOfASecondAfterTheShot) {
  RifleRig rig;
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  auto* flight = rig.gun->bullet->getComponent<engine::ActionBullet>();
  EXPECT_FALSE(flight->enabled());
  rig.engine.runFrame();
  EXPECT_TRUE(flight->enabled());
  EXPECT_TRUE(flight->launched());
}

TEST(RifleLaunch, SeveralBulletsPerShotOnlyTheLatestFlies) {
  RifleRig rig;
  rig.gun->BulletNum = 3;
  rig.engine.runFrames(2);
  rig.gun->Shoot();
  rig.engine.runFrame();
  std::size_t flying = 0;
  std::size_t waiting = 0;
  for (auto* bullet : rig.engine.findObjectsOfType<engine::ActionBullet>()) {
    // The search also returns the template the bullets are copied from, which was never fired and
    // would add one to the waiting count.
    if (bullet->gameObject() == rig.bulletTemplate.get()) continue;
    ++(bullet->enabled() ? flying : waiting);
  }
  EXPECT_EQ(flying, 1u);
  EXPECT_EQ(waiting, 2u);
}

TEST(RifleLaunch, MissingTemplateLaunchesNothingButUsesTheCartridge) {
  RifleRig rig;
  rig.gun->Bullets.clear();
  rig.engine.runFrames(2);
  // No bullet comes out, yet the shot still runs its course: the round is spent and the gun goes
  // into its cooldown.
  EXPECT_FALSE(rig.fire());
  EXPECT_EQ(rig.gun->AmmoIn, 0);
  EXPECT_EQ(rig.gun->gunState, Gun::kCooldown);
}

TEST(RifleLaunch, LevelPicksItsBulletTemplate) {
  // The expected template is the remainder of the level divided by 8 for levels below 20: 15 gives
  // 7, 16 gives 0, 19 gives 3.
  const std::vector<std::pair<int, int>> cases = {{0, 0},  {3, 3},  {7, 7}, {8, 0},
                                                  {15, 7}, {16, 0}, {19, 3}};
  for (const auto& [level, bullet] : cases)
    EXPECT_EQ(Gun::bulletTemplateFor(level), bullet) << level;
  std::set<int> drawn;
  // Levels 20 to 39 are each asked 20 times, which makes 400 draws, ample for all eight templates
  // to turn up.
  for (int i = 0; i < 400; ++i) drawn.insert(Gun::bulletTemplateFor(20 + i % 20));
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "mode 2 draws any of the eight";
}

}  // namespace
}  // namespace game::testing
