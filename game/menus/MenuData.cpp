#include "menus/MenuData.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/DataChecks.h"
#include "content/GameData.h"
#include "content/JsonData.h"
#include "services/link_opener.h"

namespace game {

namespace {

void check(bool ok, const std::string& folder, const std::string& what) {
  if (!ok) throw std::runtime_error(fmt::format("menus.json in {}: {}", folder, what));
}

}  // namespace

const MenuData& MenuData::get() {
  static const MenuData data = load(GameData::dataFolder());
  return data;
}

MenuData MenuData::load(const std::string& folder) {
  MenuData data;
  try {
    const nlohmann::json document = JsonData::readFile(folder + "/menus.json");
    checkMenus(document);
    const nlohmann::json& links = document.at("links");
    data.rateUrl = links.at("rate");
    data.moreGamesUrl = links.at("moreGames");
    data.privacyPolicyUrl = links.at("privacyPolicy");
    for (const nlohmann::json& day : document.at("dailyRewards")) {
      data.dailyRewards.push_back({day.at("unit"), day.at("amount"), day.value("picture", "")});
    }
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(
        fmt::format("menus.json in {} is incomplete: {}", folder, error.what()));
  }
  for (const std::string* url : {&data.rateUrl, &data.moreGamesUrl, &data.privacyPolicyUrl}) {
    const auto refusal = engine::LinkOpener::refusal(*url);
    check(!refusal, folder,
          fmt::format("link \"{}\" cannot be opened: {}", *url, refusal.value_or("")));
  }
  check(int(data.dailyRewards.size()) == kCalendarDays, folder,
        fmt::format("{} daily rewards, not {}", data.dailyRewards.size(), kCalendarDays));
  for (const DailyRewardRecord& day : data.dailyRewards) {
    check(day.amount >= 0, folder, fmt::format("a daily reward of {} coins", day.amount));
  }
  return data;
}

}  // namespace game
