#include <cstddef>
#include <cstdint>

#include "data_texts.h"

// Any bytes as wildlife.json, with the game's own other scene files.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::loadScene("wildlife.json", data, size);
  return 0;
}
