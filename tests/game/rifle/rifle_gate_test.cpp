/*
 * The rifle is driven through shots, cooldown, bolt and reload while its cartridges are counted at
 * each stage. Tables pair a setup or a series of steps with the expected chamber, magazine,
 * reserve and state, and each row gets a fresh rig. The rig's timing matters to the numbers:
 * frames of 0.02 s, a fire rate of 0.2 s, a cooldown of 0.8 s and a bolt clip of 0.5 s. Changing
 * one of these can move a check into a different state.
 */
#include <functional>
#include <string>
#include <vector>

#include "rifle_fixture.h"

namespace game::testing {
namespace {

// The rifle's cartridges and state at one moment.
struct Ammo {
  int ammoIn;
  int clip;
  int pack;
  int state;
};

// These checks do not stop the test, so one wrong step reports all four values together.
void expectAmmo(const Gun& gun, const Ammo& want) {
  EXPECT_EQ(gun.AmmoIn, want.ammoIn) << "chamber";
  EXPECT_EQ(gun.Clip, want.clip) << "magazine";
  EXPECT_EQ(gun.AmmoPack, want.pack) << "reserve";
  EXPECT_EQ(gun.gunState, want.state) << "state";
}

// Runs frames until the rifle's state is no longer `state` (at most 10 s of frames).
void runWhileIn(RifleRig& rig, int state) {
  for (int i = 0; i < 500 && rig.gun->gunState == state; ++i) rig.engine.runFrame();
}

TEST(RifleFireGate, ReadyRifleFiresOneBulletKicksAndPlaysItsShot) {
  RifleRig rig;
  rig.engine.runFrames(2);
  EXPECT_TRUE(rig.fire());
  EXPECT_FLOAT_EQ(rig.fps->stunY, rig.gun->KickPower);
  EXPECT_EQ(rig.sounds->oneShotCount(), 1u);
  EXPECT_TRUE(rig.gun->getComponent<engine::Animation>()->isPlaying("Shoot"));
  // The shot uses up the chambered cartridge and leaves the magazine at 5; the bolt cycle takes
  // the next one from there later. The reserve of 90 is the rifle's own default, as the rig does
  // not set it.
  expectAmmo(*rig.gun, {0, 5, 90, Gun::kCooldown});
}

struct GateCase {
  const char* name;
  // An assertion that fails in here leaves only this function, and the row still goes on to its
  // own check.
  std::function<void(RifleRig&)> setUp;
  bool fires;
};

TEST(RifleFireGate, TriggerOpensOnlyWhenReadyLoadedAndPastTheFireRate) {
  const std::vector<GateCase> cases = {
      {"second press of a semi-automatic within the fire rate",
       [](RifleRig& r) {
         r.gun->SemiAuto = true;
         ASSERT_TRUE(r.fire());
         r.engine.runFrames(9);  // 0.18 s: not yet past 0.2 s
       },
       false},
      {"second press of a semi-automatic past the fire rate",
       [](RifleRig& r) {
         r.gun->SemiAuto = true;
         ASSERT_TRUE(r.fire());
         // Eleven frames make 0.22 s, one frame more than the rate needs, so rounding at exactly
         // 0.2 s cannot decide the result.
         r.engine.runFrames(11);
       },
       true},
      {"during the cooldown", [](RifleRig& r) { ASSERT_TRUE(r.fire()); }, false},
      {"during the bolt cycle",
       [](RifleRig& r) {
         ASSERT_TRUE(r.fire());
         // 0.9 s lies between the end of the cooldown at 0.8 s and the end of the bolt clip at
         // about 1.3 s.
         r.runGame(0.9);
         ASSERT_EQ(r.gun->gunState, Gun::kBolt);
       },
       false},
      {"after the bolt cycle",
       [](RifleRig& r) {
         ASSERT_TRUE(r.fire());
         ASSERT_TRUE(r.runUntilReady());
       },
       true},
      {"during the reload",
       [](RifleRig& r) {
         r.gun->Reload();
         r.engine.runFrames(2);
         ASSERT_EQ(r.gun->gunState, Gun::kReloading);
       },
       false},
      {"with the rifle put away", [](RifleRig& r) { r.gun->Active = false; }, false},
  };
  for (const GateCase& row : cases) {
    SCOPED_TRACE(row.name);
    RifleRig rig;
    rig.engine.runFrames(2);
    row.setUp(rig);
    EXPECT_EQ(rig.fire(), row.fires);
  }
}

// One step of a rifle's life and what it leaves.
struct Step {
  const char* what;
  std::function<void(RifleRig&)> act;
  Ammo after;
};

struct Cycle {
  const char* name;
  // Runs before the rig's first frame, so the rifle starts up with these counts already in place.
  std::function<void(Gun&)> load;
  std::vector<Step> steps;
};

const auto shoot = [](RifleRig& r) { r.gun->Shoot(); };
const auto reload = [](RifleRig& r) { r.gun->Reload(); };
// Ready here also means a cartridge in the chamber. After a reload the state can be ready with the
// chamber still empty, and this wait then lasts through the bolt cycle as well.
const auto untilReady = [](RifleRig& r) { ASSERT_TRUE(r.runUntilReady()); };
const auto intoBolt = [](RifleRig& r) { r.runGame(0.9); };
// The two waits must keep this order: waiting for the end of the reload while it is still starting
// would return at once.
const auto reloadDone = [](RifleRig& r) {
  runWhileIn(r, Gun::kReloadStart);
  runWhileIn(r, Gun::kReloading);
};

// In the first cycle the chamber holds 1 and the magazine 1. The shot gives 0 and 1, the start of
// the bolt takes the cartridge out of the magazine for 0 and 0, and its end puts it in the chamber
// for 1 and 0. A reload throws away what the rifle held: with a reserve of 12 and a magazine of 5
// it leaves 5 and 7, and with 10 for a magazine of 30 it leaves 10 and 0.
TEST(RifleCycle, BoltAndReloadMoveCartridgesAsTheTableSays) {
  const std::vector<Cycle> cycles = {
      {"bolt action on the last cartridge of the magazine",
       [](Gun& g) { g.Clip = 1; },
       {{"shot", shoot, {0, 1, 90, Gun::kCooldown}},
        {"bolt cycle starts after the cooldown", intoBolt, {0, 0, 90, Gun::kBolt}},
        {"bolt cycle ends", untilReady, {1, 0, 90, Gun::kReady}},
        {"the next shot empties the rifle", shoot, {0, 0, 90, Gun::kReloadStart}}}},
      {"semi-automatic with an empty magazine",
       [](Gun& g) {
         // The chamber of the semi-automatic reads 1 throughout this cycle; only the magazine
         // changes, from 0 to 5.
         g.SemiAuto = true;
         g.Clip = 0;
       },
       {{"shot goes straight to the reload", shoot, {1, 0, 90, Gun::kReloadStart}},
        {"reload refills without a bolt cycle", reloadDone, {1, 5, 90, Gun::kReady}}}},
      {"limited reserve smaller than the magazine",
       [](Gun& g) {
         g.InfinityAmmo = false;
         g.AmmoPack = 10;
         g.ClipSize = 30;
         g.Clip = 30;
       },
       {{"reload discards chamber and magazine", reload, {0, 0, 10, Gun::kReloadStart}},
        {"reload takes the whole reserve", reloadDone, {0, 10, 0, Gun::kReady}},
        {"the bolt chambers one of them", untilReady, {1, 9, 0, Gun::kReady}}}},
      {"limited reserve larger than the magazine",
       [](Gun& g) {
         g.InfinityAmmo = false;
         g.AmmoPack = 12;
       },
       {{"reload", reload, {0, 0, 12, Gun::kReloadStart}},
        {"a full magazine from the reserve", reloadDone, {0, 5, 7, Gun::kReady}}}},
      {"infinite ammunition",
       [](Gun& g) { g.Clip = 2; },
       {{"reload", reload, {0, 0, 90, Gun::kReloadStart}},
        {"full magazine, reserve untouched, one chambered", untilReady, {1, 4, 90, Gun::kReady}}}},
      {"reload pressed during the bolt cycle",
       [](Gun&) {},
       {{"shot", shoot, {0, 5, 90, Gun::kCooldown}},
        {"bolt cycle", intoBolt, {0, 4, 90, Gun::kBolt}},
        {"reload is ignored", reload, {0, 4, 90, Gun::kBolt}},
        {"the cycle ends as usual", untilReady, {1, 4, 90, Gun::kReady}}}},
  };
  for (const Cycle& cycle : cycles) {
    SCOPED_TRACE(cycle.name);
    RifleRig rig;
    cycle.load(*rig.gun);
    rig.engine.runFrames(2);
    // The steps of a cycle share one rig, so each starts from what the previous one left, and one
    // failure can cause others after it.
    for (const Step& step : cycle.steps) {
      SCOPED_TRACE(step.what);
      step.act(rig);
      expectAmmo(*rig.gun, step.after);
    }
  }
}

TEST(RifleCycle, EachBoltCycleEjectsOneCase) {
  RifleRig rig;
  rig.engine.runFrames(2);
  ASSERT_TRUE(rig.fire());
  EXPECT_EQ(rig.shellsAlive(), 0u) << "a bolt action ejects with the bolt, not the shot";
  ASSERT_TRUE(rig.runUntilReady());
  EXPECT_EQ(rig.shellsAlive(), 1u);
  ASSERT_TRUE(rig.fire());
  ASSERT_TRUE(rig.runUntilReady());
  EXPECT_EQ(rig.shellsAlive(), 2u);
  // Both cases were ejected before this point, so another 5 s takes each of them past its
  // lifetime.
  rig.runGame(5.0);
  EXPECT_EQ(rig.shellsAlive(), 0u) << "cases are removed after 5 s";
}

TEST(RifleCycle, RifleWithNothingLeftStaysSilent) {
  RifleRig rig;
  rig.gun->InfinityAmmo = false;
  rig.gun->AmmoPack = 0;
  rig.gun->Clip = 0;
  rig.gun->AmmoIn = 0;
  // These frames come before the trigger is pulled, so a reload that started by itself would be
  // caught too.
  rig.engine.runFrames(30);
  EXPECT_FALSE(rig.fire());
  rig.engine.runFrames(30);
  EXPECT_EQ(rig.sounds->oneShotCount(), 0u);
  EXPECT_FALSE(rig.gun->getComponent<engine::Animation>()->isPlaying("Reload"));
  EXPECT_EQ(rig.gun->Clip, 0);
}

TEST(RifleCycle, BoltCycleFinishesAtAnyFrameLength) {
  // Frames far longer than the bolt clip's last tenth must not skip its end.
  for (const double frame : {1.0 / 60.0, 0.1, 1.0 / 3.0}) {
    SCOPED_TRACE(frame);
    RifleRig rig;
    // The cast holds because the rig always builds its engine on a fixed clock.
    static_cast<engine::FixedClock&>(rig.engine.clock()).setStep(frame);
    rig.engine.runFrames(2);
    ASSERT_TRUE(rig.fire());
    // Even at the shortest frame, 200 frames last 3.3 s, well over the 1.3 s of cooldown and bolt.
    // At 1/3 s a single frame is longer than the clip's last tenth of 0.05 s and can step right
    // over it.
    EXPECT_TRUE(rig.runUntilReady(200));
  }
}

}  // namespace
}  // namespace game::testing
