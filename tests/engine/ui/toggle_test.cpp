/*
 * Follows a toggle from pointer taps and direct setters to its checkmark and its change event. The
 * probe's journal shows which listeners ran, in what order and with which state.
 */
#include "ui/toggle.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::Probe;
using testing::UiFixture;

class ToggleTest : public UiFixture {};

TEST_F(ToggleTest, TapFlipsItAndReportsTheNewState) {
  GameObject* object = box("sound", {10, 10, 50, 50});
  object->addComponent<Image>();
  GameObject* mark = box("mark", {0, 0, 50, 50}, object);
  Image* check = mark->addComponent<Image>();
  // The mark covers the whole toggle, so it is taken out of pointer hit testing.
  check->raycastTarget = false;
  Toggle* toggle;
  {
    Engine::BuildScope build(engine);
    toggle = object->addComponent<Toggle>();
    // The mark is assigned while the build scope is open; once the scope closes it already shows
    // the off state, with no frame run in between.
    toggle->checkmark = check;
  }
  toggle->onValueChanged.addListener(*probe, &Probe::withBool);
  toggle->onValueChanged.addListener(*probe, &Probe::hit);
  EXPECT_FALSE(check->enabled()) << "the mark follows the starting state";

  tap({30, 30});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  tap({30, 30});
  EXPECT_FALSE(toggle->isOn());
  // Two taps with two listeners make four calls, in the order of registration. The prefixes are
  // compared because each entry ends with a frame number.
  ASSERT_EQ(probe->calls.size(), 4u);
  EXPECT_EQ(probe->calls[0].substr(0, 9), "bool true");
  EXPECT_EQ(probe->calls[1].substr(0, 3), "hit");
  EXPECT_EQ(probe->calls[2].substr(0, 10), "bool false");
}

TEST_F(ToggleTest, SetWithoutNotifyAndUnchangedStateStayQuiet) {
  GameObject* object = box("music", {10, 10, 50, 50});
  auto* toggle = object->addComponent<Toggle>();
  toggle->onValueChanged.addListener(*probe, &Probe::withBool);
  toggle->setIsOnWithoutNotify(true);
  // The silent setter has already turned the state on, so this call changes nothing and raises no
  // event.
  toggle->setIsOn(true);
  EXPECT_TRUE(probe->calls.empty());
  toggle->setInteractable(false);
  tap({30, 30});
  EXPECT_TRUE(toggle->isOn()) << "a locked toggle does not flip";
}

}  // namespace
}  // namespace engine
