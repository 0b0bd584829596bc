/*
 * Translates between keys and their names through one table indexed by the enum's value, so both
 * directions agree.
 */
#include "input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The order must match Key: A is 12, so "a" stands at index 12. A key added to the enum without a
// name here still compiles, leaving an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "unknown",    "escape",    "space", "enter", "tab", "backspace", "left", "right", "up",  "down",
    "left shift", "left ctrl", "a",     "b",     "c",   "d",         "e",    "f",     "g",   "h",
    "i",          "j",         "k",     "l",     "m",   "n",         "o",    "p",     "q",   "r",
    "s",          "t",         "u",     "v",     "w",   "x",         "y",    "z",     "0",   "1",
    "2",          "3",         "4",     "5",     "6",   "7",         "8",    "9",     "f1",  "f2",
    "f3",         "f4",        "f5",    "f6",    "f7",  "f8",        "f9",   "f10",   "f11", "f12"};

// Only `a` is lowered, so `b` must already be lower case. The unsigned char cast matters because
// tolower is undefined for negative values other than EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view keyName(Key key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

Key keyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (equalsIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

}  // namespace engine
