#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menus/MM_Script.h"
#include "prefs/prefs.h"
#include "state/Global_Scripts.h"
#include "state/PrefKeys.h"

namespace game::testing {
namespace {

class MenuSceneListTest : public MenuTest {};

// The menu's other ways out reach scenes of the build list: 2 and 5 build the play scene.
TEST_F(MenuSceneListTest, EveryWayOutOfTheMenuReachesAScene) {
  struct Case {
    const char* name;
    void (MM_Script::*operation)();
    double delay;
    int index;
  };
  const Case cases[] = {{"startScene", &MM_Script::startScene, 0.0, 2},
                        {"OnClickContinue", &MM_Script::OnClickContinue, 10.0, 5},
                        {"OnClickNewGame", &MM_Script::OnClickNewGame, 15.0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::setInt(PrefKeys::CurrentMission, 3);
    open("MainMenu");
    EXPECT_EQ(Global_Scripts::CurrLevelIndex, 3);
    MM_Script* menu = MM_Script::instance.get();
    ASSERT_NE(menu, nullptr);
    (menu->*c.operation)();
    if (c.delay > 0.0) {
      EXPECT_TRUE(shown("loading"));
      runSeconds(c.delay - 0.1);
      EXPECT_EQ(engine->scenes().activeIndex(), 1);
    }
    runSeconds(0.2);
    engine->runFrame();
    EXPECT_EQ(engine->scenes().activeIndex(), c.index);
  }
  // The new game started again from the first level.
  EXPECT_EQ(engine::Prefs::getInt(PrefKeys::CurrentMission), 0);
  EXPECT_EQ(Global_Scripts::CurrLevelIndex, 0);
}

}  // namespace
}  // namespace game::testing
