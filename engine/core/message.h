#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The one optional argument of a named message.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

// Reads a message argument as a number whether it was sent as int or float.
inline float messageNumber(const MessageArg& arg, float fallback = 0.0f) {
  if (auto* f = std::get_if<float>(&arg)) return *f;
  if (auto* i = std::get_if<int>(&arg)) return float(*i);
  return fallback;
}

}  // namespace engine
