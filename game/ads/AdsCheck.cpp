/*
 * Walks the parsed ads.json field by field through DataEntry, so that AdsConfig copies values only
 * after the whole file has passed. The four identifiers are asked for unconditionally, while the
 * promotion address and the creatives are examined only when present.
 */
#include <string>

#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"

namespace game {

void checkAds(const nlohmann::json& ads) {
  const DataEntry file(ads, "ads.json");
  for (const char* id : {"appId", "bannerUnitId", "interstitialUnitId", "secondNetworkGameId"}) {
    file.text(id, 200);
  }
  file.flag("UseTestAds");
  // Empty when there is no game to promote.
  if (ads.contains("crossPromotionUrl")) {
    const nlohmann::json& url = ads.at("crossPromotionUrl");
    // The type test must come first, because get_ref throws a json exception on anything but a
    // string. An empty string passes.
    if (!url.is_string() || url.get_ref<const std::string&>().size() > DataEntry::kLongestText) {
      file.fail(fmt::format("crossPromotionUrl must be a text of at most {} characters",
                            DataEntry::kLongestText));
    }
  }
  if (!ads.contains("creatives")) return;
  for (const DataEntry& creative :
       file.list("creatives", 0, 32, [](std::size_t i) { return fmt::format("creative {}", i); })) {
    creative.text("title", 60);
    creative.text("body", 200);
  }
}

}  // namespace game
