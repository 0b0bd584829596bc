#pragma once

#include <array>
#include <string_view>

namespace game {

// Class naming every key the game keeps in the preference store. Each holds a 32-bit
// integer and every read passes the default 0, so an absent key reads as 0.
class PrefKeys {
 public:
  PrefKeys() = delete;

  // The player's coin balance.
  static constexpr std::string_view Coins = "Coins";
  // The highest open level index; every level up to and including it may be played.
  static constexpr std::string_view Unlocked = "Unlocked";
  // The level index the main menu restores into Global_Scripts::CurrLevelIndex.
  static constexpr std::string_view CurrentMission = "CurrentMission";
  // The rifle chosen in the shop, 0 to 9.
  static constexpr std::string_view SelectedGun = "SelectedGun";
  // Ownership of rifles 1 to 9 (1 owned, 0 locked); rifle 0 has no key and is always owned.
  static constexpr std::array<std::string_view, 9> Guns = {"Gun1", "Gun2", "Gun3", "Gun4", "Gun5",
                                                           "Gun6", "Gun7", "Gun8", "Gun9"};
  // The privacy-policy answer: 1 accepted, 0 declined or not yet answered.
  static constexpr std::string_view PrivacyAccepted = "PrivacyAccepted";
  // The answer flag of the alternative splash.
  static constexpr std::string_view Consent = "Consent";
  // Nonzero when a manual graphics setting stops the automatic quality choice.
  static constexpr std::string_view Settings = "Settings";
  // The quality tier chosen automatically, 1 to 4.
  static constexpr std::string_view Graphics = "Graphics";
  // Video advertisements allowed: 1 allowed, 0 not.
  static constexpr std::string_view TalvoAds = "TalvoAds";
  // The objective tracker's set: 0 first, 1 second.
  static constexpr std::string_view Selection = "Selection";

  // The ownership key of rifle `n` ("Gun1" to "Gun9"); empty for rifle 0 and for numbers
  // outside 1 to 9, which have no key.
  static constexpr std::string_view gunKey(int n) {
    return n >= 1 && n <= int(Guns.size()) ? Guns[std::size_t(n - 1)] : std::string_view();
  }

  // Every key above, for code that walks them all.
  static constexpr std::array<std::string_view, 19> all = {
      Coins,   Unlocked, CurrentMission, SelectedGun, Guns[0],  Guns[1], Guns[2],
      Guns[3], Guns[4],  Guns[5],        Guns[6],     Guns[7],  Guns[8], PrivacyAccepted,
      Consent, Settings, Graphics,       TalvoAds,    Selection};
};

}  // namespace game
