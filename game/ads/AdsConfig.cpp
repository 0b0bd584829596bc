#include "ads/AdsConfig.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "content/JsonData.h"

namespace game {

AdsConfig AdsConfig::load(const std::string& folder) {
  const std::string path = folder + "/ads.json";
  const nlohmann::json file = JsonData::readFile(path);
  try {
    return fromJson(file);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(
        fmt::format("the game data file {} is damaged: {}", path, error.what()));
  }
}

AdsConfig AdsConfig::fromJson(const nlohmann::json& file) {
  AdsConfig config;
  config.appId = file.at("appId");
  config.bannerUnitId = file.at("bannerUnitId");
  config.interstitialUnitId = file.at("interstitialUnitId");
  config.secondNetworkGameId = file.at("secondNetworkGameId");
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
