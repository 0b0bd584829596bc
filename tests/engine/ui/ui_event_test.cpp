/*
 * Tests the listener list behind widget callbacks: what happens to bound targets when objects are
 * copied or destroyed, when a listener adds another, and how arguments are delivered. The first
 * test reaches the event through a button tap, while the others invoke an event directly.
 */
#include "ui/ui_event.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::Probe;
using testing::UiFixture;

class UiEventTest : public UiFixture {};

TEST_F(UiEventTest, CopyOfATemplateClicksTheCopysOwnListener) {
  GameObject* templ = box("level button", {100, 100, 80, 80});
  // The template and its copy share the same rectangle, so the inactive template leaves the tap to
  // the copy.
  templ->setActive(false);
  auto* own = templ->addComponent<Probe>();
  templ->addComponent<Image>();
  auto* widget = templ->addComponent<Button>();
  widget->onClick.addListener(*own, &Probe::withInt, 4);
  widget->onClick.addListener(*probe, &Probe::withInt, 9);

  GameObject* copy = engine.instantiate(*templ, canvasObject->transform());
  tap({140, 140});
  auto* copiedProbe = copy->getComponent<Probe>();
  ASSERT_NE(copiedProbe, own);
  EXPECT_EQ(copiedProbe->calls.size(), 1u) << "the listener inside the template follows the copy";
  EXPECT_TRUE(own->calls.empty());
  EXPECT_EQ(probe->calls.size(), 1u) << "a listener outside the template stays where it was";
}

TEST_F(UiEventTest, ListenerOfADestroyedComponentIsSkipped) {
  UiEvent<> event;
  auto* doomed = engine.createObject("doomed")->addComponent<Probe>();
  event.addListener(*doomed, &Probe::hit);
  event.addListener(*probe, &Probe::hit);
  engine.destroy(doomed->gameObject());
  // A frame runs between the destroy request and the invocation, so the event is invoked after the
  // engine has had a frame to process the removal.
  engine.runFrame();
  event.invoke();
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(UiEventTest, ListenersAddedWhileInvokingWaitForTheNextCall) {
  UiEvent<float> event;
  int calls = 0;
  event.addListener([&](float) {
    ++calls;
    event.addListener([&](float) { ++calls; });
  });
  event.invoke(1.0f);
  EXPECT_EQ(calls, 1);
  event.invoke(1.0f);
  // The second call runs the original listener, which adds one more, and the listener added during
  // the first call: 1 + 2 = 3. The newest one has to wait again.
  EXPECT_EQ(calls, 3);
}

TEST_F(UiEventTest, ValueListenersReceiveTheValueAndFixedOnesTheirArgument) {
  UiEvent<float> event;
  event.addListener(*probe, &Probe::withFloat);
  event.addListener(*probe, &Probe::withInt, 3);
  event.addListener(*probe, [](Probe& p, float v) { p.withInt(int(v) * 10); });
  event.invoke(2.0f);
  ASSERT_EQ(probe->calls.size(), 3u);
  EXPECT_EQ(probe->calls[0].substr(0, 14), "float 2.000000");
  EXPECT_EQ(probe->calls[1].substr(0, 5), "int 3");
  EXPECT_EQ(probe->calls[2].substr(0, 6), "int 20");
  // Removal goes by target, so it also drops the lambda that was registered with the probe.
  event.removeListeners(*probe);
  EXPECT_EQ(event.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
