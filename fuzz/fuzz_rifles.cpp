#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/DataEntry.h"
#include "rifle/RifleData.h"

// Any bytes as rifles.json: every refusal must be a DataError, and what loads must give
// every rifle and bullet a damage without overflow.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const game::RifleData rifles =
        game::RifleData::fromText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int rifle = 0; rifle < game::RifleData::kRifleCount; ++rifle) {
      for (int bullet = 0; bullet < game::RifleData::kBulletCount; ++bullet) {
        if (rifles.damage(rifle, bullet) < 0) __builtin_trap();
      }
    }
  } catch (const game::DataError&) {
  }
  return 0;
}
