#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prefs/pref_format.h"

// Any bytes as a save file: the parser never fails, and what it keeps writes back and reads
// again to the same values, with nothing reported damaged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::PrefParse first =
      engine::PrefFormat::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const engine::PrefParse again =
      engine::PrefFormat::parse(engine::PrefFormat::serialize(first.values));
  if (again.values != first.values || again.damaged()) __builtin_trap();
  return 0;
}
