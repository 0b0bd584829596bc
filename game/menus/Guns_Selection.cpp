/*
 * Runs the rifle shop, with coins and ownership kept in the preference store. Select_Gun sets g_no
 * and shows that rifle's card, while Guns_Selected sets g_no1, the rifle that buy_Guns charges for
 * and onSelect stores. A new rifle therefore has to go through Guns_Selected before it can be
 * bought or chosen. g_no1 is static and outlives a scene reload, so onStart rebuilds the buttons
 * from it.
 */
#include "menus/Guns_Selection.h"

#include <fmt/format.h>

#include "camera/FreeLookCamFor_Gun.h"
#include "core/engine.h"
#include "core/statics.h"
#include "menus/MM_Script.h"
#include "menus/MenuActions.h"
#include "prefs/prefs.h"
#include "state/PrefKeys.h"
#include "state/SceneList.h"

namespace game {

int Guns_Selection::g_no = 0;
int Guns_Selection::g_no1 = 0;

namespace {

const engine::StaticReset reset{[] {
  Guns_Selection::g_no = 0;
  Guns_Selection::g_no1 = 0;
}};

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
  MenuActions::setActive(object, active);
}

// Rifle 0 counts as owned and is never for sale. Callers test this before they index kPrices or
// kPriceLabels with a rifle number.
bool forSale(int gun) {
  return gun >= 1 && gun <= Guns_Selection::kLastForSale;
}

}  // namespace

// Only a stored 1 means owned; a number whose gunKey is empty is not owned.
bool Guns_Selection::isOwned(int gun) {
  if (gun == 0) return true;
  const std::string_view key = PrefKeys::gunKey(gun);
  return !key.empty() && engine::Prefs::getInt(key) == 1;
}

// onSelect stores g_no1 without looking at ownership, so the check is made here: an unowned stored
// number gives rifle 0.
int Guns_Selection::heldRifle() {
  const std::int32_t stored = engine::Prefs::getInt(PrefKeys::SelectedGun);
  return isOwned(stored) ? stored : 0;
}

void Guns_Selection::onStart() {
  g_no = 0;
  MM_Script::NextGun = false;
  // The signs of the current rifle as the last visit left it.
  if (isOwned(g_no1)) {
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
  } else {
    setActive(GunsBuy, true);
    setActive(Selectbtn, false);
    setActive(LockImage, true);
    if (g_no1 >= 1 && g_no1 < int(kPriceLabels.size())) {
      MenuActions::setText(CashRequired, std::string(kPriceLabels[std::size_t(g_no1)]));
    }
    pointViewAt(g_no1);
  }
  showBalance();
  showPriceTags();
}

void Guns_Selection::showBalance() {
  MenuActions::setText(cash, fmt::format("$ {}", engine::Prefs::getInt(PrefKeys::Coins)));
}

void Guns_Selection::showPriceTags() {
  // Stops at the shorter list, so neither index can run past its end.
  for (std::size_t gun = 0; gun < PriceTags.size() && gun < kPriceLabels.size(); ++gun) {
    MenuActions::setText(PriceTags[gun],
                         isOwned(int(gun)) ? std::string("OWNED") : std::string(kPriceLabels[gun]));
  }
}

void Guns_Selection::playClick() const {
  if (MM_Script* menu = MM_Script::instance.get()) menu->playClick();
}

// With a number out of range or a reference unset, the rig keeps the object it was turning about.
void Guns_Selection::pointViewAt(int gun) {
  if (gun < 0 || gun >= int(GunCamObject.size()) || !GunCamObject[std::size_t(gun)]) return;
  if (!CamObject) return;
  if (auto* rig = CamObject->getComponent<FreeLookCamFor_Gun>()) {
    rig->ObjtoRotate = GunCamObject[std::size_t(gun)]->gameObject();
  }
}

void Guns_Selection::Select_Gun(int Gun) {
  g_no = Gun;
  for (const auto& card : Gun_Specification) setActive(card, false);
  // Covers rifle 0 and those for sale. Any other number leaves the buttons and price as they were,
  // with every card hidden.
  const bool known = Gun >= 0 && Gun <= kLastForSale;
  if (forSale(Gun) && !isOwned(Gun)) {
    setActive(GunsBuy, true);
    setActive(Selectbtn, false);
    setActive(LockImage, true);
    MenuActions::setText(CashRequired, std::string(kPriceLabels[std::size_t(Gun)]));
  } else if (known) {
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
    MenuActions::setText(CashRequired, "");
  }
  if (known && g_no < int(Gun_Specification.size())) {
    setActive(Gun_Specification[std::size_t(g_no)], true);
  }
  playClick();
}

void Guns_Selection::Guns_Selected(int x) {
  if (forSale(x) && !isOwned(x)) {
    // An unowned rifle becomes current too, because buy_Guns takes its price and key from g_no1.
    g_no1 = x;
    setActive(GunsBuy, true);
    setActive(Selectbtn, false);
    MenuActions::setText(CashRequired, std::string(kPriceLabels[std::size_t(x)]));
  } else if (x == 0) {
    g_no1 = 0;
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    MenuActions::setText(CashRequired, "");
  } else if (forSale(x)) {
    g_no1 = x;
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
    MenuActions::setText(CashRequired, "");
  } else if (x > kLastForSale) {
    setActive(GunsBuy, false);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
    MenuActions::setText(CashRequired, "");
  }
  pointViewAt(x);
  playClick();
}

void Guns_Selection::buy_Guns() {
  const std::int32_t coins = engine::Prefs::getInt(PrefKeys::Coins);
  // forSale comes first, so a number outside its range never reaches kPrices. Holding exactly the
  // price is enough: 500 coins against a price of 500 leaves 0.
  if (forSale(g_no1) && coins >= kPrices[std::size_t(g_no1)]) {
    engine::Prefs::setInt(PrefKeys::Coins, coins - kPrices[std::size_t(g_no1)]);
    engine::Prefs::setInt(PrefKeys::gunKey(g_no1), 1);
    showBalance();
    showPriceTags();
    setActive(GunsBuy, false);
    setActive(PurchasedText, true);
    setActive(Selectbtn, true);
    setActive(LockImage, false);
    MenuActions::setText(CashRequired, "");
    // Not a selection: the makers' report counts purchases apart from "Weapon_" choices.
    MenuActions::logEvent(fmt::format("Weapon_Bought_{}", g_no1));
  } else {
    setActive(LowCashText, true);
  }
  // Scheduled after success and failure alike, as textoff hides both messages.
  invoke("textoff", kMessageSeconds, [this] { textoff(); });
  playClick();
}

void Guns_Selection::onSelect() {
  engine::Prefs::setInt(PrefKeys::SelectedGun, g_no1);
  MenuActions::logEvent(fmt::format("Weapon_{}", g_no1));
}

void Guns_Selection::backButton() {
  // The flag is static, so it survives the scene load that follows.
  MM_Script::NextLevel = true;
  // The shop is a panel of the menu scene, so going back means opening the menu again (at
  // its level list); the scene one below the menu would be the start scene and its splash.
  engine::Engine::current().scenes().load(SceneList::kMainMenuName);
}

void Guns_Selection::textoff() {
  setActive(PurchasedText, false);
  setActive(LowCashText, false);
}

}  // namespace game
