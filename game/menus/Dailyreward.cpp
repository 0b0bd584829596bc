/*
 * Pays out claims announced by DailyRewards: onEnable subscribes, the handler looks up the day's
 * amount and adds it to the stored coins, and onDisable unsubscribes.
 */
#include "menus/Dailyreward.h"

#include "menus/DailyRewards.h"
#include "prefs/prefs.h"
#include "state/CoinSum.h"
#include "state/PrefKeys.h"

namespace game {

void Dailyreward::onEnable() {
  DailyRewards* rewards = DailyRewards::instance.get();
  // Ids start at 1, so 0 means not listening; a second subscription would pay each claim twice.
  if (!rewards || subscription_ != 0) return;
  source_ = rewards;
  subscription_ = rewards->subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void Dailyreward::onDisable() {
  if (subscription_ == 0) return;
  // The id is valid only at the facility that issued it, hence source_.
  if (DailyRewards* rewards = source_.get()) rewards->unsubscribe(subscription_);
  source_ = nullptr;
  subscription_ = 0;
}

void Dailyreward::OnClaimPrizeDailyRewards(int day) {
  DailyRewards* rewards = source_ ? source_.get() : DailyRewards::instance.get();
  if (!rewards) return;
  const DailyRewardRecord reward = rewards->GetReward(day);
  const std::int32_t coins = engine::Prefs::getInt(PrefKeys::Coins);
  engine::Prefs::setInt(PrefKeys::Coins, CoinSum::add(coins, reward.amount));
  engine::Prefs::save();
}

}  // namespace game
