#pragma once

#include "core/component.h"
#include "core/ref.h"
#include "menus/DailyRewards.h"

namespace game {

// Class representing the menu's link between the daily-rewards facility and the coin
// balance: while enabled it listens to the facility's claims and adds the claimed day's
// amount to "Coins", saved at once.
class Dailyreward : public engine::Behaviour {
  ENGINE_COMPONENT(Dailyreward)

  // The claim handler: adds the amount of `day` (counted from 1) to the balance.
  void OnClaimPrizeDailyRewards(int day);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // The facility listened to, and the subscription there.
  engine::Ref<DailyRewards> source_;
  int subscription_ = 0;
};

}  // namespace game
