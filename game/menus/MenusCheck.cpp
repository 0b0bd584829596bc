#include <fmt/format.h>

#include "content/DataChecks.h"
#include "content/DataEntry.h"
#include "menus/MenuData.h"

namespace game {

void checkMenus(const nlohmann::json& menus) {
  const DataEntry file(menus, "menus.json");
  const DataEntry links = file.object("links");
  for (const char* link : {"rate", "moreGames", "privacyPolicy"}) links.text(link);
  for (const DataEntry& day :
       file.list("dailyRewards", MenuData::kCalendarDays, MenuData::kCalendarDays,
                 [](std::size_t i) { return fmt::format("day {}", i + 1); })) {
    day.text("unit", 40);
    // Paid into a 32-bit balance; the coin arithmetic saturates, but a day's reward fits.
    day.whole("amount", 0, 1000000000);
    if (day.value().contains("picture")) day.text("picture", 40);
  }
}

}  // namespace game
