#include <algorithm>

#include <fmt/format.h>

#include "camera/FreeLookCamFor_Gun.h"
#include "camera/WidthFit.h"
#include "content/RifleBuilder.h"
#include "menus/Guns_Selection.h"
#include "menus/MM_Script.h"
#include "menus/RifleStage.h"
#include "render/camera.h"
#include "rifle/Gun.h"
#include "rifle/RifleData.h"
#include "scenes/MenuPanels.h"
#include "scenes/MenuStyle.h"
#include "ui/drag_area.h"
#include "ui/image.h"

namespace game {

namespace {

using engine::GameObject;
using engine::TextAlignment;
using engine::vec2;

// Where the rifle models stand, out of the way of everything else in the menu scene.
constexpr engine::vec3 kStage{0.0f, 500.0f, 0.0f};
// The part of the screen the inspection view draws into (fractions of the screen): left of
// the rifle's card on a landscape screen, across the top on a portrait one, with the card and
// BUY / SELECT under it.
constexpr engine::Camera::Viewport kViewport{0.0f, 0.2f, 0.62f, 0.68f};
constexpr engine::Camera::Viewport kPortraitViewport{0.0f, 0.54f, 1.0f, 0.34f};
// Where the rifle's card stands on a portrait screen: under the view, on the left.
constexpr engine::vec2 kPortraitCardAnchor{0.0f, kPortraitViewport.y};

// A placement stretched over the part `view` of its parent.
Placement stretchedOver(const engine::Camera::Viewport& view) {
  return {
      {view.x, view.y}, {view.x + view.width, view.y + view.height}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// The specification card of one rifle, with its figures from the rifle data.
GameObject* buildCard(UiBuilder& ui, GameObject* parent, int number) {
  const RifleData& data = RifleData::get();
  const RifleSpec& rifle = data.rifle(number);
  GameObject* card = ui.panel(fmt::format("Card{}", number), parent, UiBuilder::kTopRight,
                              {-24, -100}, {440, 380}, MenuStyle::kCard);
  UiBuilder::portrait(
      card, {kPortraitCardAnchor, kPortraitCardAnchor, {0.0f, 1.0f}, {20, -12}, {440, 380}});
  ui.text("Name", card, UiBuilder::kTop, {0, -16}, {420, 50}, rifle.name, 36,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  // The strongest step as the scope's read-out names it, on the slider's top value.
  const float top = float(std::max<std::size_t>(rifle.zoomFov.size(), 1) - 1);
  const std::pair<std::string, std::string> rows[] = {
      {"ZOOM STEPS", fmt::format("{} (up to {})", rifle.zoomFov.size(), Gun::zoomReadout(top))},
      {"DAMAGE", fmt::format("{} (x{:.2f})", data.damage(number, 0), rifle.damageScale)},
      {"FIRE RATE", fmt::format("1 shot / {:.1f} s", rifle.fireRate)},
      {"MAGAZINE", fmt::format("{} rounds", rifle.clipSize)},
      {"BOLT TIME", fmt::format("{:.2f} s", rifle.boltSeconds)},
  };
  float y = -90;
  for (const auto& [label, value] : rows) {
    ui.text(label, card, UiBuilder::kTop, {-95, y}, {210, 40}, label, 24, TextAlignment::MiddleLeft,
            MenuStyle::kPale);
    ui.text(label + " value", card, UiBuilder::kTop, {105, y}, {210, 40}, value, 24,
            TextAlignment::MiddleRight, MenuStyle::kGold);
    y -= 52;
  }
  card->setActive(number == 0);
  return card;
}

// The stage: one turning pivot per rifle, the inspection camera, and the touch rig.
void buildStage(engine::Engine& engine, Guns_Selection& shop, GameObject* panel, int rifles) {
  GameObject* stage = engine.createObject("RifleStage");
  stage->transform()->setPosition(kStage);
  auto* show = stage->addComponent<RifleStage>();
  const RifleData& data = RifleData::get();
  for (int number = 0; number < rifles; ++number) {
    GameObject* pivot = engine.createObject(fmt::format("GunPivot{}", number), stage->transform());
    GameObject* model = RifleBuilder::buildDummy(
        engine, data.rifle(number), fmt::format("Rifle{}", number), pivot->transform(), 0);
    // Side on to the camera, centred on the pivot.
    model->transform()->setLocalEulerAngles({0, 90, 0});
    model->transform()->setLocalPosition({-0.15f, 0, 0});
    shop.GunCamObject.emplace_back(pivot->transform());
    show->models.emplace_back(pivot);
  }

  GameObject* view = engine.createObject("ShopCamera", stage->transform());
  view->transform()->setLocalPosition({0.0f, 0.1f, -1.6f});
  view->transform()->setLocalEulerAngles({4, 0, 0});
  auto* camera = view->addComponent<engine::Camera>();
  camera->setFieldOfView(38.0f);
  camera->setNearClipPlane(0.05f);
  camera->setFarClipPlane(20.0f);
  camera->setClearFlags(engine::ClearFlags::SolidColor);
  camera->setBackgroundColor({0.24f, 0.3f, 0.27f, 1.0f});
  camera->setRect(kViewport);
  show->view =
      panel->transform()->find("InspectArea")->gameObject()->getComponent<engine::RectTransform>();
  // The rifle stays whole across the view on a 4:3 or portrait screen.
  view->addComponent<WidthFit>();
  show->camera = camera;

  GameObject* rigObject = engine.createObject("GunCam", stage->transform());
  auto* rig = rigObject->addComponent<FreeLookCamFor_Gun>();
  rig->m_TurnSpeed = 4.0f;
  rig->m_LockCursor = false;
  const int current = std::clamp(Guns_Selection::g_no1, 0, rifles - 1);
  rig->ObjtoRotate = show->models[std::size_t(current)];
  shop.CamObject = rigObject;
  show->rig = rig;
  show->shopPanel = panel;
}

}  // namespace

GameObject* MenuPanels::rifleShop(engine::Engine& engine, UiBuilder& ui, GameObject* canvas,
                                  MM_Script& menu) {
  constexpr int kRifles = Guns_Selection::kLastForSale + 1;
  GameObject* panel = ui.fill("WeaponSelection", canvas);
  menu.WeaponSelection = panel;
  auto* shop = panel->addComponent<Guns_Selection>();

  // Backdrop pieces around the inspection view, which the stage's camera fills.
  const engine::vec4 shade = MenuStyle::kVeil;
  GameObject* top = ui.fill("TopBar", panel);
  top->getComponent<engine::RectTransform>()->anchorMin = {0.0f, 0.88f};
  top->addComponent<engine::Image>()->color = shade;
  GameObject* bottom = ui.fill("BottomBar", panel);
  bottom->getComponent<engine::RectTransform>()->anchorMax = {1.0f, 0.2f};
  bottom->addComponent<engine::Image>()->color = shade;
  GameObject* side = ui.fill("SideBar", panel);
  auto* sideRect = side->getComponent<engine::RectTransform>();
  sideRect->anchorMin = {0.62f, 0.2f};
  sideRect->anchorMax = {1.0f, 0.88f};
  side->addComponent<engine::Image>()->color = shade;
  UiBuilder::portrait(side, stretchedOver({0.0f, 0.2f, 1.0f, kPortraitViewport.y - 0.2f}));

  ui.text("Title", panel, UiBuilder::kTop, {0, -20}, {240, 56}, "RIFLES", 46,
          TextAlignment::MiddleCenter, MenuStyle::kGold);
  shop->cash = ui.text("ShopCash", panel, UiBuilder::kTopRight, {-30, -30}, {260, 44}, "$ 0", 32,
                       TextAlignment::MiddleRight, MenuStyle::kGold);
  UiBuilder::portrait(shop->cash.get(), UiBuilder::kTopRight, {-30, -30}, {200, 44});
  engine::Button* back = ui.button("ShopBackButton", panel, UiBuilder::kTopLeft, {24, -20},
                                   {180, 60}, "BACK", MenuStyle::kGrey);
  back->onClick.addListener(menu, &MM_Script::Backtolevels);
  back->onClick.addListener(*shop, &Guns_Selection::backButton);

  // Turning the rifle: a drag across the inspection view.
  GameObject* drag = ui.fill("InspectArea", panel);
  auto* dragRect = drag->getComponent<engine::RectTransform>();
  stretchedOver(kViewport).applyTo(*dragRect);
  drag->addComponent<engine::DragArea>();
  UiBuilder::portrait(drag, stretchedOver(kPortraitViewport));
  ui.text("Hint", drag, UiBuilder::kBottom, {0, 10}, {500, 30}, "< drag to turn the rifle >", 24,
          TextAlignment::MiddleCenter, MenuStyle::kPale);

  GameObject* lock = ui.group("LockImage", drag, UiBuilder::kCenter, {0, 0}, {120, 140});
  ui.image("Shackle", lock, UiBuilder::kTop, {0, 0}, {84, 84}, MenuStyle::kGold, "ring");
  ui.image("Body", lock, UiBuilder::kBottom, {0, 0}, {120, 90}, MenuStyle::kGold, "button");
  shop->LockImage = lock;

  for (int number = 0; number < kRifles; ++number) {
    shop->Gun_Specification.emplace_back(buildCard(ui, panel, number));
  }

  // BUY and SELECT take turns in one place under the card: a locked rifle is bought where an
  // owned one is chosen.
  engine::Button* buy = ui.button("BuyButton", panel, UiBuilder::kRight, {-40, -160}, {220, 64}, "",
                                  MenuStyle::kGold);
  ui.text("Label", buy->gameObject(), UiBuilder::kLeft, {14, 0}, {80, 60}, "BUY", 28,
          TextAlignment::MiddleLeft, MenuStyle::kBackdrop);
  shop->CashRequired = ui.text("CashRequired", buy->gameObject(), UiBuilder::kRight, {-12, 0},
                               {110, 60}, "", 26, TextAlignment::MiddleRight, MenuStyle::kBackdrop);
  buy->onClick.addListener(*shop, &Guns_Selection::buy_Guns);
  shop->GunsBuy = buy->gameObject();
  engine::Button* select =
      ui.button("SelectButton", panel, UiBuilder::kRight, {-40, -160}, {220, 64}, "SELECT");
  // Right of the card on a portrait screen.
  const Placement portraitChoice{{1.0f, 0.37f}, {1.0f, 0.37f}, {1.0f, 0.5f}, {-20, 0}, {220, 64}};
  UiBuilder::portrait(buy->gameObject(), portraitChoice);
  UiBuilder::portrait(select->gameObject(), portraitChoice);
  select->onClick.addListener(*shop, &Guns_Selection::onSelect);
  shop->Selectbtn = select->gameObject();

  const RifleData& data = RifleData::get();
  const float thumbWidth = 190;
  for (int number = 0; number < kRifles; ++number) {
    const float x = (float(number) - float(kRifles - 1) / 2.0f) * (thumbWidth + 12);
    engine::Button* thumb =
        ui.button(fmt::format("RifleThumb{}", number), panel, UiBuilder::kBottom, {x, 20},
                  {thumbWidth, 96}, "", MenuStyle::kCard);
    // Two rows on a portrait screen, three above two.
    constexpr int kPortraitRow = 3;
    const int row = number / kPortraitRow;
    const int inRow = std::min(kPortraitRow, kRifles - row * kPortraitRow);
    UiBuilder::portrait(
        thumb, UiBuilder::kBottom,
        {(float(number % kPortraitRow) - float(inRow - 1) / 2.0f) * (thumbWidth + 12),
         124.0f - 104.0f * float(row)},
        {thumbWidth, 96});
    thumb->onClick.addListener(*shop, &Guns_Selection::Select_Gun, number);
    thumb->onClick.addListener(*shop, &Guns_Selection::Guns_Selected, number);
    ui.text("Name", thumb->gameObject(), UiBuilder::kTop, {0, -10}, {thumbWidth - 10, 36},
            data.rifle(number).name, 24, TextAlignment::MiddleCenter, MenuStyle::kPale);
    // The shop writes the tag when it opens: the price, or "OWNED".
    shop->PriceTags.emplace_back(ui.text("Price", thumb->gameObject(), UiBuilder::kBottom, {0, 10},
                                         {thumbWidth - 10, 36}, "", 26, TextAlignment::MiddleCenter,
                                         MenuStyle::kGold));
  }

  // The shop's notices stand centred over the rifle they are about.
  engine::Text* bought =
      ui.text("PurchasedText", drag, UiBuilder::kTop, {0, -20}, {560, 50}, "RIFLE BOUGHT!", 36,
              TextAlignment::MiddleCenter, MenuStyle::kGold);
  bought->gameObject()->setActive(false);
  shop->PurchasedText = bought->gameObject();
  engine::Text* low =
      ui.text("LowCashText", drag, UiBuilder::kTop, {0, -20}, {560, 50}, "NOT ENOUGH COINS", 36,
              TextAlignment::MiddleCenter, {1.0f, 0.45f, 0.35f, 1.0f});
  low->gameObject()->setActive(false);
  shop->LowCashText = low->gameObject();

  buildStage(engine, *shop, panel, kRifles);
  panel->setActive(false);
  return panel;
}

}  // namespace game
