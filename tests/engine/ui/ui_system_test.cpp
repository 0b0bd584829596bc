/*
 * Inspects the draw list that the UI system builds from the current objects, without running a
 * frame. One test reduces the items to names to compare order and omissions; the other looks at a
 * single item's geometry, tint and clipping.
 */
#include "ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

class DrawListTest : public UiFixture {};

std::vector<std::string> names(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> result;
  for (const UiDrawItem& item : items) {
    // An item refers to an image or, when that pointer is null, to a text. The casts give both
    // branches of the conditional a common pointer type.
    const Component* graphic = item.image ? static_cast<const Component*>(item.image)
                                          : static_cast<const Component*>(item.text);
    result.push_back(graphic->name());
  }
  return result;
}

TEST_F(DrawListTest, DrawsCanvasesBySortingOrderThenHierarchyOrder) {
  GameObject* back = box("back", {0, 0, 100, 100});
  back->addComponent<Image>();
  GameObject* child = box("child", {0, 0, 10, 10}, back);
  child->addComponent<Text>()->setText("x");
  GameObject* front = box("front", {0, 0, 100, 100});
  front->addComponent<Image>();
  GameObject* hidden = box("hidden", {0, 0, 100, 100});
  hidden->addComponent<Image>();
  hidden->setActive(false);
  GameObject* off = box("off", {0, 0, 100, 100});
  off->addComponent<Image>()->setEnabled(false);

  GameObject* lowCanvas = engine.createObject("low canvas");
  // This canvas is created last, so its box can come first only through the lower sorting order.
  lowCanvas->addComponent<Canvas>()->sortingOrder = -1;
  box("under", {0, 0, 10, 10}, lowCanvas)->addComponent<Image>();

  EXPECT_EQ(names(ui->drawList()), (std::vector<std::string>{"under", "back", "child", "front"}));
}

TEST_F(DrawListTest, ItemsCarryWhatTheRendererNeeds) {
  canvas->scaleFactor = 2.0f;
  Button* widget = button("locked", {10, 20, 30, 40});
  widget->gameObject()->getComponent<Image>()->color = {1.0f, 0.5f, 1.0f, 1.0f};
  widget->setInteractable(false);
  widget->transform()->setLocalEulerAngles({0, 0, -90});

  const std::vector<UiDrawItem> items = ui->drawList();
  ASSERT_EQ(items.size(), 1u);
  const UiDrawItem& item = items[0];
  // The canvas factor of 2 doubles position and size. The rectangle is reported unrotated, with
  // the turn about the pivot carried separately.
  EXPECT_EQ(item.rect, (Rect{20, 40, 60, 80}));
  EXPECT_EQ(item.pivot, vec2(20, 40)) << "placed boxes pivot at their bottom-left corner";
  EXPECT_NEAR(item.rotation, -90.0f, 1e-3f);
  EXPECT_EQ(item.scale, 2.0f);
  // The tint of a locked button multiplies the image's own colour channel by channel, so the
  // halved green is kept in the result.
  const vec4 expected = vec4(1.0f, 0.5f, 1.0f, 1.0f) * widget->disabledTint;
  EXPECT_EQ(item.color, expected);
  EXPECT_FALSE(item.clipped);
}

}  // namespace
}  // namespace engine
