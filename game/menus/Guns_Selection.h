#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "core/ref.h"
#include "core/transform.h"
#include "ui/text.h"

namespace game {

// Class representing the rifle shop: the player looks at the rifles one by one, turns the
// shown model by touch, reads its specification card, buys a locked rifle with coins and
// selects an owned one for play. The rifle whose card is shown and the current rifle (the
// one buy and select act on) are process-wide, so they survive scene loads; ownership
// ("Gun1" to "Gun9") and the selected rifle ("SelectedGun") are saved.
class Guns_Selection : public engine::Behaviour {
  ENGINE_COMPONENT(Guns_Selection)

  // The rifle whose specification card is shown; 0 whenever the shop starts.
  static int g_no;
  // The current rifle, the one the buy and select buttons act on; kept across visits.
  static int g_no1;

  // The price labels of rifles 0 to 9, shown exactly so.
  static constexpr std::array<std::string_view, 10> kPriceLabels = {
      "", "$4,000", "$8,000", "$12,000", "$25,000", "$55,000", "$4500", "$1500", "$5000", "$6000"};
  // The coin prices of the rifles for sale, 1 to 5.
  static constexpr std::array<int, 6> kPrices = {0, 4000, 8000, 12000, 25000, 55000};
  // The highest rifle number for sale.
  static constexpr int kLastForSale = 5;
  // Seconds the purchase and low-coins messages stay.
  static constexpr double kMessageSeconds = 3.0;

  // Whether rifle `gun` is owned: rifle 0 always, 1 to 9 by their key.
  static bool isOwned(int gun);
  // The rifle the player holds in a level: the one stored under "SelectedGun" when it is
  // owned, rifle 0 otherwise.
  static int heldRifle();

  engine::Ref<engine::GameObject> GunsBuy;
  engine::Ref<engine::GameObject> Selectbtn;
  engine::Ref<engine::GameObject> LockImage;
  engine::Ref<engine::GameObject> PurchasedText;
  engine::Ref<engine::GameObject> LowCashText;
  engine::Ref<engine::Text> CashRequired;
  engine::Ref<engine::Text> cash;
  // The specification cards, by rifle number.
  std::vector<engine::Ref<engine::GameObject>> Gun_Specification;
  // The rifle models the inspection view turns, by rifle number.
  std::vector<engine::Ref<engine::Transform>> GunCamObject;
  // Carries the touch free-look rig whose ObjtoRotate is the model to turn.
  engine::Ref<engine::GameObject> CamObject;
  // The thumbnails' price tags, by rifle number: "OWNED" once the rifle is, else its price.
  std::vector<engine::Ref<engine::Text>> PriceTags;

  // A thumbnail: shows the rifle's card and sets the buy, select and lock signs.
  void Select_Gun(int Gun);
  // A thumbnail: makes the rifle current and points the inspection view at its model.
  void Guns_Selected(int x);
  // The buy button.
  void buy_Guns();
  // The select button.
  void onSelect();
  // The back button: the menu opens at the level list.
  void backButton();
  // Hides the two messages.
  void textoff();

 protected:
  void onStart() override;

 private:
  void showBalance();
  void showPriceTags();
  void pointViewAt(int gun);
  void playClick() const;
};

}  // namespace game
