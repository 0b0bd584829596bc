#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "adnet/house_ads.h"

namespace game {

// The advertising configuration of data/ads.json: the networks' identifiers, whether to
// serve test advertisements, the cross-promotion address and the house advertisements.
struct AdsConfig {
  std::string appId;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string secondNetworkGameId;
  bool UseTestAds = false;
  std::string crossPromotionUrl;
  std::vector<engine::HouseCreative> creatives;

  // The configuration of this run, read once from the data folder; throws with the file's
  // name when it is missing or malformed.
  static const AdsConfig& get();
  static AdsConfig load(const std::string& folder);

 private:
  static AdsConfig fromJson(const nlohmann::json& file);
};

}  // namespace game
