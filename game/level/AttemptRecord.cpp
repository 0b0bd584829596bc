/*
 * Keeps two process-wide records behind static functions: State for the shots and the failure,
 * cleared by begin, and Money for the coins and the win, cleared by beginLevel. A hit zone pays
 * through payZone, which closes that zone until reopenZones ends the shot. settle then turns the
 * collected purse into one payment to the save. Because the two are cleared separately, a new
 * attempt begun in the same scene keeps its coins.
 */
#include "level/AttemptRecord.h"

#include <array>
#include <cctype>

#include "core/statics.h"
#include "prefs/prefs.h"
#include "state/CoinSum.h"
#include "state/PrefKeys.h"
#include "wildlife/DamageManager.h"

namespace game {

namespace {

struct State {
  int shots = 0;
  int hits = 0;
  FailReason reason = FailReason::None;
  std::string struckBy;
};

// A function-local static is built on first use, so the record exists even when other static
// initialisers call in early.
State& state() {
  static State current;
  return current;
}

// The money of the level's scene: it lives from the scene's start, not from the objective's
// OK that begins the attempt's record above.
struct Money {
  Purse purse;
  std::array<bool, 5> open{true, true, true, true, true};
  std::int32_t shotCoins = 0;
  bool won = false;
};

Money& money() {
  static Money current;
  return current;
}

const engine::StaticReset reset{[] {
  state() = State{};
  money() = Money{};
}};

// Indexed by the Zone value, so the rows must stay in the order of the enum, as must the flags in
// Money::open.
constexpr std::array<ZoneReward, 5> kCallouts = {{
    {"HEAD SHOT", "$100", 100},
    {"BRAIN SHOT", "$200", 200},
    {"HEART SHOT", "$100", 100},
    {"LUNGS SHOT", "$150", 150},
    {"BODY SHOT", "$50", 50},
}};

// Returns a reference so that payZone can add to the field in place. Body leaves the switch and
// shares the last return.
std::int32_t& cashOf(Purse& purse, Zone zone) {
  switch (zone) {
    case Zone::Head:
    case Zone::Brain:
      return purse.BrainCash;
    case Zone::Heart:
      return purse.HeartCash;
    case Zone::Lungs:
      return purse.LungsCash;
    case Zone::Body:
      break;
  }
  return purse.bodyCash;
}

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for a negative char, which a non-ASCII byte can be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "A LION", "AN ELEPHANT".
std::string withArticle(const std::string& name) {
  const bool vowel = !name.empty() && std::string("AEIOU").find(name.front()) != std::string::npos;
  return (vowel ? "AN " : "A ") + name;
}

}  // namespace

// TotalCash is left out, since it is itself set from this sum and would count the coins twice
// after a win.
std::int32_t Purse::coins() const {
  return CoinSum::add(CoinSum::add(BrainCash, bodyCash), CoinSum::add(HeartCash, LungsCash));
}

void AttemptRecord::beginLevel() {
  // Assigns over the same object, so a reference obtained from purse() stays valid and reads the
  // cleared values.
  money() = Money{};
}

bool AttemptRecord::payZone(Zone zone) {
  Money& m = money();
  bool& open = m.open[std::size_t(zone)];
  if (!open) return false;
  open = false;
  const std::int32_t coins = callout(zone).coins;
  std::int32_t& cash = cashOf(m.purse, zone);
  // Purse and shot total grow together: a head hit and then a brain hit in one shot bring
  // BrainCash and shotCoins from 0 to 300, and a second head hit returns false above.
  cash = CoinSum::add(cash, coins);
  m.shotCoins = CoinSum::add(m.shotCoins, coins);
  return true;
}

void AttemptRecord::reopenZones() {
  money().open.fill(true);
  money().shotCoins = 0;
}

bool AttemptRecord::zoneOpen(Zone zone) {
  return money().open[std::size_t(zone)];
}

const ZoneReward& AttemptRecord::callout(Zone zone) {
  return kCallouts[std::size_t(zone)];
}

std::int32_t AttemptRecord::shotCoins() {
  return money().shotCoins;
}

const Purse& AttemptRecord::purse() {
  return money().purse;
}

std::int32_t AttemptRecord::kills() {
  return DamageManager::KilledAnimal;
}

std::optional<Purse> AttemptRecord::settle(std::int32_t killTarget) {
  Money& m = money();
  // One win per scene: a kill counted after the target was reached (an animal dying in the
  // 2 s before the success panel) must not pay the level again.
  if (m.won || killTarget < 0 || kills() < killTarget) return std::nullopt;
  // Set before the payment, so later calls return nothing. A target of 0 passes the test above
  // without a kill.
  m.won = true;
  Purse& purse = m.purse;
  // The bonus goes in before the total is taken: with one head and one body callout, BrainCash is
  // 100, bodyCash becomes 50 + 80 = 130 and TotalCash 230.
  purse.bodyCash = CoinSum::add(purse.bodyCash, kCompletionBonus);
  purse.TotalCash = purse.coins();
  engine::Prefs::setInt(PrefKeys::Coins,
                        CoinSum::add(engine::Prefs::getInt(PrefKeys::Coins), purse.TotalCash));
  return purse;
}

bool AttemptRecord::won() {
  return money().won;
}

int AttemptRecord::stars() {
  const Purse& purse = money().purse;
  return purse.BrainCash > 0 || purse.HeartCash > 0 || purse.LungsCash > 0 ? 3 : 2;
}

void AttemptRecord::begin() {
  state() = State{};
}

void AttemptRecord::shotFired() {
  ++state().shots;
}

void AttemptRecord::animalHit() {
  ++state().hits;
}

void AttemptRecord::struckBy(const std::string& kindName) {
  state().struckBy = kindName;
}

void AttemptRecord::failed(FailReason reason) {
  if (state().reason == FailReason::None) state().reason = reason;
}

int AttemptRecord::shots() {
  return state().shots;
}

int AttemptRecord::hits() {
  return state().hits;
}

FailReason AttemptRecord::reason() {
  return state().reason;
}

std::string AttemptRecord::reasonLine() {
  switch (state().reason) {
    case FailReason::TimeUp:
      return "TIME IS UP";
    case FailReason::Killed:
      // Upper case comes first because withArticle compares with capital vowels only.
      return state().struckBy.empty() ? "YOU WERE KILLED"
                                      : "KILLED BY " + withArticle(upper(state().struckBy));
    case FailReason::Escaped:
      return "AN ANIMAL ESCAPED";
    case FailReason::CrossedRoute:
      return "AN ANIMAL CROSSED THE ROUTE";
    case FailReason::HunterOnRoute:
      return "YOU WALKED ONTO THE ROUTE";
    case FailReason::None:
      break;
  }
  return "THE HUNT IS OVER";
}

std::string AttemptRecord::kindOf(const std::string& objectName) {
  std::string name = objectName;
  // The clone suffix goes before the blanks, so "Lion (Clone)" becomes "Lion " and then "Lion";
  // the inner loop also removes repeated suffixes.
  for (const std::string suffix : {"(Clone)", " "}) {
    while (name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.erase(name.size() - suffix.size());
    }
  }
  return name;
}

}  // namespace game
