/*
 * Translates between key code strings and `Key` values in both directions. Letters, digits and F1
 * to F9 are computed from their last character, which relies on those `Key` values being
 * consecutive; the rest come from one table.
 */
#include "window/dom_keys.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// The keys with names of their own.
constexpr std::array<std::pair<std::string_view, Key>, 15> kNamed{{
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"NumpadEnter", Key::Enter},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ShiftLeft", Key::LeftShift},
    {"ControlLeft", Key::LeftControl},
}};

}  // namespace

Key keyForDomCode(std::string_view code) {
  // Takes the prefix plus exactly one character: "KeyC" gives Key::A + 2, while "F10" is too long
  // for the prefix "F" and is left to the table.
  auto numbered = [&code](std::string_view prefix, char first, char last, Key base) {
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) {
      return Key::Unknown;
    }
    const char c = code.back();
    return c >= first && c <= last ? Key(int(base) + (c - first)) : Key::Unknown;
  };
  if (Key key = numbered("Key", 'A', 'Z', Key::A); key != Key::Unknown) return key;
  if (Key key = numbered("Digit", '0', '9', Key::Num0); key != Key::Unknown) return key;
  if (Key key = numbered("F", '1', '9', Key::F1); key != Key::Unknown) return key;
  for (const auto& [name, key] : kNamed) {
    if (name == code) return key;
  }
  return Key::Unknown;
}

std::string domCodeFor(Key key) {
  const int k = int(key);
  if (key >= Key::A && key <= Key::Z) return std::string("Key") + char('A' + (k - int(Key::A)));
  if (key >= Key::Num0 && key <= Key::Num9) {
    return std::string("Digit") + char('0' + (k - int(Key::Num0)));
  }
  if (key >= Key::F1 && key < Key::F10) return std::string("F") + char('1' + (k - int(Key::F1)));
  // The first match wins, so Key::Enter gives "Enter" and not "NumpadEnter". A key without an
  // entry gives an empty string.
  for (const auto& [name, named] : kNamed) {
    if (named == key) return std::string(name);
  }
  return {};
}

}  // namespace engine
