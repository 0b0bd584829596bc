/*
 * Places buttons on a canvas, feeds pointer events through the input queue and reads the probe's
 * journal to see which clicks arrived, in what order and in which frame. A tap puts press and
 * release into one frame, while down, move and up run a frame each, so a test can change the scene
 * between press and release. The helper button() binds hit() to every button it makes; tests that
 * must tell buttons apart first drop that listener and bind a number instead.
 */
#include <functional>

#include "ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::Probe;
using testing::UiFixture;

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, TapFiresOnceWithItsBoundArgumentInStepOne) {
  struct Binding {
    const char* what;
    void (*bind)(Button&, Probe&);
    std::string expected;
  };
  const Binding bindings[] = {
      {"no argument", [](Button& b, Probe& p) { b.onClick.addListener(p, &Probe::hit); }, "hit"},
      {"a level index", [](Button& b, Probe& p) { b.onClick.addListener(p, &Probe::withInt, 7); },
       "int 7"},
      {"snow chosen", [](Button& b, Probe& p) { b.onClick.addListener(p, &Probe::withBool, true); },
       "bool true"},
      {"no snow", [](Button& b, Probe& p) { b.onClick.addListener(p, &Probe::withBool, false); },
       "bool false"},
  };
  probe->journalUpdates = true;
  for (const Binding& binding : bindings) {
    Button* widget = button(binding.what, {100, 100, 80, 40});
    // Drops the hit() that button() bound; otherwise the first case would journal it twice and the
    // others would gain an extra entry.
    widget->onClick.removeAllListeners();
    binding.bind(*widget, *probe);
    engine.runFrame();
    // The frame just run wrote its own update entry, so the journal is emptied to leave only what
    // the tap's frame writes.
    probe->calls.clear();

    tap({140, 120});
    // The tap has already run its frame and the counter still holds that frame's number. With a
    // count of 5 the level case must read "int 7@5" and then "update@5".
    const std::string frame = std::to_string(Time::frameCount());
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{binding.expected + "@" + frame, "update@" + frame}))
        << binding.what << ": once, before the frame's updates";
    // The next case puts its button on the same rectangle, so this one is taken out of the way.
    widget->gameObject()->setActive(false);
  }
}

TEST_F(ButtonTest, ButtonThatCannotBeUsedDoesNotFire) {
  struct Case {
    const char* what;
    void (*disable)(Button&);
  };
  const Case cases[] = {
      {"object inactive", [](Button& b) { b.gameObject()->setActive(false); }},
      {"parent inactive",
       [](Button& b) { b.transform()->parent()->gameObject()->setActive(false); }},
      {"component disabled", [](Button& b) { b.setEnabled(false); }},
      {"not interactable", [](Button& b) { b.setInteractable(false); }},
  };
  for (const Case& c : cases) {
    // Each case gets a panel of its own, so the inactive parent case switches off that panel and
    // not the canvas. The panel has no image and so cannot take the press itself.
    GameObject* panel = box(std::string("panel for ") + c.what, {0, 0, 1280, 720});
    Button* widget = button(c.what, {100, 100, 80, 40}, panel);
    c.disable(*widget);
    tap({140, 120});
    EXPECT_TRUE(probe->calls.empty()) << c.what;
    panel->setActive(false);
  }
}

TEST_F(ButtonTest, ReleaseAwayFromTheButtonDoesNotFire) {
  button("fire", {100, 100, 80, 40});
  down({140, 120});
  move({400, 400});
  up({400, 400});
  EXPECT_TRUE(probe->calls.empty());

  // The journal is still empty here, so the one call counted below comes from this second press.
  // The release at (150, 110) differs from the press point but lies inside the button, which spans
  // 100 to 180 across and 100 to 140 up.
  down({140, 120});
  move({400, 400});
  up({150, 110});
  EXPECT_EQ(probe->calls.size(), 1u) << "coming back over it before the release counts";
}

TEST_F(ButtonTest, LockingOrHidingItBetweenPressAndReleaseStopsTheClick) {
  Button* widget = button("next", {100, 100, 80, 40});
  down({140, 120});
  widget->setInteractable(false);
  up({140, 120});
  EXPECT_TRUE(probe->calls.empty()) << "locked while held";

  // Unlocked again, so that only the hiding can stop the second click.
  widget->setInteractable(true);
  down({140, 120});
  widget->gameObject()->setActive(false);
  up({140, 120});
  EXPECT_TRUE(probe->calls.empty()) << "hidden while held";
}

TEST_F(ButtonTest, ButtonUnlockedWhileHeldFiresAtRelease) {
  Button* widget = button("start", {100, 100, 80, 40});
  widget->setInteractable(false);
  down({140, 120});
  EXPECT_EQ(widget->look(), Selectable::Look::Disabled);
  widget->setInteractable(true);
  // Whether the button may be used is judged at the release: the press landed while it was
  // disabled, yet the click counts.
  up({140, 120});
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(ButtonTest, TopmostTargetTakesThePress) {
  Button* below = button("below", {100, 100, 80, 40});
  Button* above = button("above", {120, 100, 80, 40});
  above->onClick.removeAllListeners();
  above->onClick.addListener(*probe, &Probe::withInt, 2);
  below->onClick.removeAllListeners();
  below->onClick.addListener(*probe, &Probe::withInt, 1);

  // The buttons span 100 to 180 and 120 to 200 across, so x = 150 lies in both and x = 105 only in
  // the lower one.
  tap({150, 120});
  tap({105, 120});
  ASSERT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls[0].substr(0, 5), "int 2") << "the later sibling draws on top";
  EXPECT_EQ(probe->calls[1].substr(0, 5), "int 1") << "only the lower one is under this point";

  probe->calls.clear();
  GameObject* front = engine.createObject("front canvas");
  front->addComponent<Canvas>()->sortingOrder = 5;
  // The front canvas is created later but sorts at 5, below the 10 set here, so the first canvas
  // still wins the point all three buttons share.
  canvas->sortingOrder = 10;
  GameObject* frontButton = box("front button", {100, 100, 200, 40}, front);
  frontButton->addComponent<Image>();
  frontButton->addComponent<Button>()->onClick.addListener(*probe, &Probe::withInt, 3);
  tap({150, 120});
  EXPECT_EQ(probe->calls.at(0).substr(0, 5), "int 2") << "a higher sorting order is on top";
}

// Taps between changes to the scene reuse what they found; each change is seen by the next.
TEST_F(ButtonTest, ACanvasShownHiddenAddedOrGoneBetweenTapsIsSeenByTheNextTap) {
  Button* base = button("base", {100, 100, 80, 40});
  base->onClick.removeAllListeners();
  base->onClick.addListener(*probe, &Probe::withInt, 1);
  // The steps share these pointers by reference: the second step fills them and the later ones use
  // them, so the order of the table matters.
  GameObject* overlay = nullptr;
  Canvas* overlayCanvas = nullptr;
  const struct {
    const char* change;
    std::function<void()> apply;
    const char* hit;
  } steps[] = {
      {"nothing yet", [] {}, "int 1"},
      {"an overlay canvas added",
       [&] {
         overlay = engine.createObject("overlay");
         overlayCanvas = overlay->addComponent<Canvas>();
         overlayCanvas->sortingOrder = 5;
         GameObject* cover = box("cover", {0, 0, 400, 400}, overlay);
         cover->addComponent<Image>();
         cover->addComponent<Button>()->onClick.addListener(*probe, &Probe::withInt, 2);
       },
       "int 2"},
      {"the overlay hidden", [&] { overlay->setActive(false); }, "int 1"},
      {"the overlay shown", [&] { overlay->setActive(true); }, "int 2"},
      {"its canvas disabled", [&] { overlayCanvas->setEnabled(false); }, "int 1"},
      {"its canvas enabled", [&] { overlayCanvas->setEnabled(true); }, "int 2"},
      {"the overlay destroyed", [&] { engine.destroy(overlay); }, "int 1"},
  };
  for (const auto& step : steps) {
    step.apply();
    engine.runFrame();
    // Clears the last step's call, so exactly one click per step is counted and a stale target
    // shows up as the wrong number.
    probe->calls.clear();
    tap({150, 120});
    ASSERT_EQ(probe->calls.size(), 1u) << step.change;
    EXPECT_EQ(probe->calls[0].substr(0, 5), step.hit) << step.change;
  }
}

TEST_F(ButtonTest, PanelImageShieldsButtonsBelowAndLabelsLetPressesThrough) {
  button("hud", {100, 100, 80, 40});
  // Being a later sibling, the panel lies above the button; it has no listener, so a press it
  // catches reaches nobody.
  GameObject* panel = box("pause panel", {0, 0, 1280, 720});
  Image* shade = panel->addComponent<Image>();
  tap({140, 120});
  EXPECT_TRUE(probe->calls.empty()) << "the panel's image is a raycast target";

  shade->raycastTarget = false;
  tap({140, 120});
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(ButtonTest, PressOnItsLabelReachesTheButton) {
  Button* widget = button("ok", {100, 100, 80, 40});
  // The label covers the whole button, as its rectangle is measured from the button's corner, so
  // every press on the button also hits the label's area.
  GameObject* label = box("label", {0, 0, 80, 40}, widget->gameObject());
  Text* text = label->addComponent<Text>();
  text->setText("OK");
  EXPECT_EQ(ui->raycast({140, 120}), widget->gameObject()) << "labels let the pointer through";
  tap({140, 120});
  EXPECT_EQ(probe->calls.size(), 1u);

  text->raycastTarget = true;
  EXPECT_EQ(ui->raycast({140, 120}), label);
  tap({140, 120});
  EXPECT_EQ(probe->calls.size(), 2u) << "a label that catches the press hands it to its button";
}

TEST_F(ButtonTest, LookFollowsPressAndInteractable) {
  Button* widget = button("b", {100, 100, 80, 40});
  EXPECT_EQ(widget->look(), Selectable::Look::Normal);
  down({140, 120});
  EXPECT_EQ(widget->look(), Selectable::Look::Pressed);
  EXPECT_EQ(widget->tint(), widget->pressedTint);
  up({140, 120});
  EXPECT_EQ(widget->look(), Selectable::Look::Normal);
  // No frame runs between this call and the checks, so look and tint must follow the flag at once.
  widget->setInteractable(false);
  EXPECT_EQ(widget->look(), Selectable::Look::Disabled);
  EXPECT_EQ(widget->tint(), widget->disabledTint);
}

TEST_F(ButtonTest, TwoFingersPressTwoButtonsAtOnce) {
  Button* fire = button("fire", {1100, 100, 100, 100});
  fire->onClick.removeAllListeners();
  fire->onClick.addListener(*probe, &Probe::withInt, 1);
  Button* zoom = button("zoom", {100, 100, 100, 100});
  zoom->onClick.removeAllListeners();
  zoom->onClick.addListener(*probe, &Probe::withInt, 2);
  input->push(InputEvent::pointerDown({150, 150}, 0));
  input->push(InputEvent::pointerDown({1150, 150}, 1));
  // Pointer 1 went down last but lifts first, so the "fire" button's 1 is journalled before the
  // "zoom" button's 2. Clicks follow the order of releases, even within one frame.
  input->push(InputEvent::pointerUp({1150, 150}, 1));
  input->push(InputEvent::pointerUp({150, 150}, 0));
  engine.runFrame();
  ASSERT_EQ(probe->calls.size(), 2u);
  EXPECT_EQ(probe->calls[0].substr(0, 5), "int 1");
  EXPECT_EQ(probe->calls[1].substr(0, 5), "int 2");
}

}  // namespace
}  // namespace engine
