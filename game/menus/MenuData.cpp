/*
 * Reads menus.json into a MenuData: the structure is checked first, then the fields are copied,
 * then each link is tested. Failures of JSON access and refused links surface as DataError.
 */
#include "menus/MenuData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"
#include "services/link_opener.h"

namespace game {

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) throw DataError(fmt::format("menus.json: {}", what));
}

}  // namespace

const MenuData& MenuData::get() {
  // Loaded at the first call only; if load throws, nothing is kept and the next call tries again.
  static const MenuData data = load(GameData::dataFolder());
  return data;
}

MenuData MenuData::load(const std::string& folder) {
  MenuData data;
  try {
    const nlohmann::json document = parseDataFile("menus.json", readDataFile(folder, "menus.json"));
    checkMenus(document);
    const nlohmann::json& links = document.at("links");
    data.rateUrl = links.at("rate");
    data.moreGamesUrl = links.at("moreGames");
    data.privacyPolicyUrl = links.at("privacyPolicy");
    for (const nlohmann::json& day : document.at("dailyRewards")) {
      data.dailyRewards.push_back({day.at("unit"), day.at("amount"), day.value("picture", "")});
    }
  } catch (const nlohmann::json::exception& error) {
    throw DataError(fmt::format("menus.json: {}", error.what()));
  }
  for (const std::string* url : {&data.rateUrl, &data.moreGamesUrl, &data.privacyPolicyUrl}) {
    const auto refusal = engine::LinkOpener::refusal(*url);
    // The message is built even for a good link, when refusal is empty, hence value_or instead of
    // a plain dereference.
    check(!refusal, fmt::format("link \"{}\" cannot be opened: {}", *url, refusal.value_or("")));
  }
  return data;
}

}  // namespace game
