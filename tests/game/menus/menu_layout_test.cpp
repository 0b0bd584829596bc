#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/screen.h"
#include "menu_fixture.h"
#include "state/PrefKeys.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/scroll_rect.h"
#include "ui/text.h"

namespace game::testing {
namespace {

class MenuLayoutTest : public MenuTest {
 protected:
  // Whether `object` lies in a scrolling list's content, which the list's view clips.
  static bool scrolled(engine::GameObject& object) {
    for (engine::Transform* at = object.transform()->parent(); at; at = at->parent()) {
      if (at->gameObject()->name() == "Content") return true;
    }
    return false;
  }

  // The panel that `widget` belongs to: a panel of its canvas or a dialog within one
  // ("...SubPanel"). Panels may lie over each other (a dialog over the menu), widgets of one panel
  // may not.
  static engine::Transform* panelOf(engine::Component& widget) {
    engine::Transform* at = widget.transform();
    while (at->parent() && !at->parent()->gameObject()->getComponent<engine::Canvas>() &&
           !at->gameObject()->name().ends_with("SubPanel")) {
      at = at->parent();
    }
    return at;
  }

  // The screen as the player sees it now: every text shown is whole on the screen and at
  // least 2.5 % of its shorter side tall; every button is whole on the screen, none lies on
  // another, and no text lies on a button it does not belong to.
  void expectReadable(const std::string& what) {
    SCOPED_TRACE(what);
    const engine::vec2 size{float(engine::Screen::width()), float(engine::Screen::height())};
    // A hundredth of a pixel spares the rounding of a text exactly at the limit.
    const float smallest = 0.025f * std::min(size.x, size.y) - 0.01f;
    const auto inside = [&](const engine::Rect& rect) {
      return rect.x >= -0.5f && rect.y >= -0.5f && rect.x + rect.width <= size.x + 0.5f &&
             rect.y + rect.height <= size.y + 0.5f;
    };
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> texts;
    for (engine::GameObject* object : engine->objects()) {
      if (!object->activeInHierarchy() || scrolled(*object)) continue;
      if (auto* button = object->getComponent<engine::Button>()) buttons.push_back(button);
      auto* text = object->getComponent<engine::Text>();
      if (text && text->isActiveAndEnabled() && !text->text().empty()) texts.push_back(text);
    }
    ASSERT_FALSE(texts.empty());
    for (engine::Text* text : texts) {
      const auto* rect = text->getComponent<engine::RectTransform>();
      const float pixels = float(text->fontSize) * rect->pixelsPerUnit(size).y;
      EXPECT_GE(pixels, smallest) << "\"" << text->text() << "\" is too small to read";
      EXPECT_TRUE(inside(rect->screenRect())) << "\"" << text->text() << "\" runs off the screen";
    }
    const auto rectOf = [](engine::Component* widget) {
      return widget->getComponent<engine::RectTransform>()->screenRect();
    };
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
      return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
             a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
    };
    const auto within = [](engine::Component* inner, engine::Component* outer) {
      for (engine::Transform* at = inner->transform(); at; at = at->parent()) {
        if (at == outer->transform()) return true;
      }
      return false;
    };
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::string name = buttons[i]->gameObject()->name();
      EXPECT_TRUE(inside(rectOf(buttons[i]))) << name << " runs off the screen";
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        if (panelOf(*buttons[i]) != panelOf(*buttons[j])) continue;
        EXPECT_FALSE(overlaps(rectOf(buttons[i]), rectOf(buttons[j])))
            << name << " lies on " << buttons[j]->gameObject()->name();
      }
      for (engine::Text* text : texts) {
        if (within(text, buttons[i]) || panelOf(*text) != panelOf(*buttons[i])) continue;
        EXPECT_FALSE(overlaps(rectOf(text), rectOf(buttons[i])))
            << "\"" << text->text() << "\" lies on " << name;
      }
    }
  }
};

// Every menu screen, reached by the player's taps, on screens from 4:3 to 21:9 in both
// orientations.
TEST_F(MenuLayoutTest, EveryMenuScreenIsReadableAndWholeOnEveryScreenShape) {
  const struct {
    int width;
    int height;
  } screens[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {2560, 1080}, {800, 600},
                 {800, 1280}, {768, 1024}, {1080, 2340}, {720, 1280}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    engine::Screen::setSize(screen.width, screen.height);
    engine::Prefs::setInt(PrefKeys::PrivacyAccepted, 0);
    open("Start");
    expectReadable("consent");
    ASSERT_TRUE(tap("AcceptButton"));
    expectReadable("splash and thanks");

    open("MainMenu");
    // The wait over a return to the menu goes by itself.
    runSeconds(2.5);
    expectReadable("main menu");
    // The dialogs over the main menu, each opened and closed by its buttons.
    const struct {
      const char* opener;
      const char* what;
      const char* closer;
    } dialogs[] = {{"PrivacyButton", "privacy", "PrivacyCloseButton"},
                   {"ExitButton", "leave the hunt", "ExitNoButton"},
                   {"SettingsButton", "settings", "SettingsCloseButton"},
                   {"DailyButton", "daily reward", "DailyCloseButton"}};
    for (const auto& dialog : dialogs) {
      ASSERT_TRUE(tap(dialog.opener)) << dialog.what;
      expectReadable(dialog.what);
      ASSERT_TRUE(tap(dialog.closer)) << dialog.what;
    }
    ASSERT_TRUE(tap("RiflesButton"));
    runSeconds(0.5);
    expectReadable("rifle shop");

    open("MainMenu");
    runSeconds(2.5);
    ASSERT_TRUE(tap("PlayButton"));
    runSeconds(0.5);
    expectReadable("mode choice");
    ASSERT_TRUE(tap("Mode1Button"));
    // Past the wait for the ground.
    runSeconds(4.5);
    expectReadable("level list");
  }
}

// The icons of the main menu's big buttons stand inside them, clear of their labels, and a
// finger on an icon presses its button.
TEST_F(MenuLayoutTest, ButtonIconsStandBesideTheLabelAndPressTheirButton) {
  engine::Screen::setSize(1280, 720);
  open("MainMenu");
  runSeconds(2.5);
  for (const char* name : {"PlayButton", "RiflesButton"}) {
    SCOPED_TRACE(name);
    engine::Transform* button = engine->find(name)->transform();
    ASSERT_NE(button->find("Icon"), nullptr);
    const auto rectOf = [](engine::Transform* at) {
      return at->gameObject()->getComponent<engine::RectTransform>()->screenRect();
    };
    const engine::Rect whole = rectOf(button);
    const engine::Rect icon = rectOf(button->find("Icon"));
    const engine::Rect label = rectOf(button->find("Label"));
    EXPECT_GE(icon.x, whole.x);
    EXPECT_GE(icon.y, whole.y);
    EXPECT_LE(icon.y + icon.height, whole.y + whole.height);
    EXPECT_LE(icon.x + icon.width, label.x + 0.5f) << "the icon runs into the label";
    EXPECT_LE(label.x + label.width, whole.x + whole.width);
  }
  const engine::vec2 centre = engine->find("PlayButton")
                                  ->transform()
                                  ->find("Icon")
                                  ->gameObject()
                                  ->getComponent<engine::RectTransform>()
                                  ->screenRect()
                                  .center();
  auto& input = engine::InputSystem::of(*engine);
  input.push(engine::InputEvent::pointerDown(centre));
  input.push(engine::InputEvent::pointerUp(centre));
  runSeconds(0.5);
  EXPECT_TRUE(shown("ModeSelection")) << "PLAY took the tap on its icon";
}

}  // namespace
}  // namespace game::testing
