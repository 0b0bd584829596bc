#pragma once

#include <cstdint>

namespace engine {

// Layers: each object stands on one of 32, cameras draw and rays test the layers of a mask.
// The engine gives meaning to the layers below 8; the game numbers its own (game/state/Layers.h)
// and keeps these.

// What rays and bullets pass through: rigs, bullets, triggers.
inline constexpr int kIgnoreRaysLayer = 2;
// The interface's widgets.
inline constexpr int kUiLayer = 5;

// Layer masks: bit n stands for layer n.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// The mask bit of one layer (0 to 31).
constexpr std::uint32_t layerBit(int layer) {
  return std::uint32_t(1) << (unsigned(layer) & 31u);
}
// Every layer but the given one.
constexpr std::uint32_t allLayersExcept(int layer) {
  return kAllLayers & ~layerBit(layer);
}

}  // namespace engine
