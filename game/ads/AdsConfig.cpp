/*
 * Turns ads.json into an AdsConfig in three steps: parse the text, check it whole, then copy the
 * fields. The shared configuration is built on the first call of get() and returned by reference
 * afterwards; if that load throws, the static stays unset and the next call loads again.
 */
#include "ads/AdsConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "content/GameData.h"

namespace game {

AdsConfig AdsConfig::load(const std::string& folder) {
  const nlohmann::json file = parseDataFile("ads.json", readDataFile(folder, "ads.json"));
  // Checked whole first, so the reading below meets only fields of the right type.
  checkAds(file);
  try {
    return fromJson(file);
  } catch (const nlohmann::json::exception& error) {
    // Rethrown as DataError with the file's name, so callers need not know about json exceptions.
    throw DataError(fmt::format("ads.json: {}", error.what()));
  }
}

AdsConfig AdsConfig::fromJson(const nlohmann::json& file) {
  AdsConfig config;
  config.appId = file.at("appId");
  config.bannerUnitId = file.at("bannerUnitId");
  config.interstitialUnitId = file.at("interstitialUnitId");
  config.secondNetworkGameId = file.at("secondNetworkGameId");
  // value() falls back only when the key is absent, whereas at() throws on a missing key.
  config.UseTestAds = file.value("UseTestAds", false);
  config.crossPromotionUrl = file.value("crossPromotionUrl", "");
  for (const auto& entry : file.value("creatives", nlohmann::json::array())) {
    config.creatives.push_back({entry.at("title"), entry.at("body")});
  }
  return config;
}

const AdsConfig& AdsConfig::get() {
  static const AdsConfig config = load(GameData::dataFolder());
  return config;
}

}  // namespace game
