#pragma once

#include <glm/glm.hpp>

namespace engine {

// A colour: red, green, blue and alpha, each 0 to 1 (linear, not premultiplied).
using Color = glm::vec4;

// Colours that come up often.
namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace colors

}  // namespace engine
