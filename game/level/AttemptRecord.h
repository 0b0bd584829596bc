#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Why an attempt at a level was lost.
enum class FailReason {
  None,
  // The countdown ran out.
  TimeUp,
  // An animal brought the hunter down.
  Killed,
  // An animal reached the edge it flees over.
  Escaped,
  // An animal crossed the route it had to be kept from.
  CrossedRoute,
  // The hunter walked onto the route.
  HunterOnRoute,
};

// The body zones whose callouts pay coins; head and brain pay into the same purse.
enum class Zone { Head, Brain, Heart, Lungs, Body };

// What one zone's callout shows and pays.
struct ZoneReward {
  std::string_view name;    // "HEAD SHOT"
  std::string_view amount;  // "$100"
  std::int32_t coins;
};

// The coins of an attempt by where they came from, and what the win paid.
struct Purse {
  std::int32_t BrainCash = 0;  // head and brain callouts
  std::int32_t HeartCash = 0;
  std::int32_t LungsCash = 0;
  std::int32_t bodyCash = 0;   // body callouts, plus the completion bonus once won
  std::int32_t TotalCash = 0;  // the sum paid into the save on the win
  // The coins so far, the score the player sees.
  std::int32_t coins() const;
};

// Class representing what the current attempt at a level did: the rounds fired, the hits on
// animals, the coins its shots earned, the kills, and how it ended: won and paid, or lost,
// why and by which kind of animal. The interface shows it (callouts, the kill progress, the
// score, the result panels); the success panel's payout goes from here into the save.
class AttemptRecord {
 public:
  // The completion bonus a win adds to the body coins.
  static constexpr std::int32_t kCompletionBonus = 80;

  // The level's scene starts: no coins, every zone's callout open, nothing won.
  static void beginLevel();
  // A new attempt: nothing fired, nothing hit, nothing lost.
  static void begin();
  static void shotFired();
  static void animalHit();
  // The last animal to strike the hunter, by its kind's name ("Lion").
  static void struckBy(const std::string& kindName);
  // Keeps the first reason of an attempt: the level is lost once.
  static void failed(FailReason reason);

  // Pays `zone`'s coins once per shot: false, paying nothing, when it already paid since the
  // last reopenZones.
  static bool payZone(Zone zone);
  // The shot is over: every zone may pay again.
  static void reopenZones();
  static bool zoneOpen(Zone zone);
  static const ZoneReward& callout(Zone zone);
  // The coins the current shot has paid so far.
  static std::int32_t shotCoins();
  static const Purse& purse();

  // Animals killed in this attempt (the shared counter DamageManager::KilledAnimal).
  static std::int32_t kills();
  // The win test after a counted kill: once the kills reach `killTarget` (a level without one,
  // -1, is never won), and only the first time in the level's scene, it adds the completion
  // bonus, pays the total into the save's coins and returns the purse. Otherwise nothing.
  static std::optional<Purse> settle(std::int32_t killTarget);
  static bool won();
  // 3 stars when any vital zone (head, brain, heart, lungs) paid, else 2.
  static int stars();

  static int shots();
  static int hits();
  static FailReason reason();
  // The failure panel's line: "TIME IS UP", "KILLED BY A LION", ...
  static std::string reasonLine();
  // The kind's name from an animal's object name: "Lion(Clone)" reads "Lion".
  static std::string kindOf(const std::string& objectName);
};

}  // namespace game
