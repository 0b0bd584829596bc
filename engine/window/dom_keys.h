#pragma once

#include <string>
#include <string_view>

#include "input/key.h"

namespace engine {

// The engine's key for a browser key event's `code` ("KeyA", "Digit1", "ArrowLeft", ...), the
// key's place on the keyboard whatever its layout; Key::Unknown for any other.
Key keyForDomCode(std::string_view code);
// The `code` a browser gives `key` (the first, where two places share a key); empty for
// Key::Unknown.
std::string domCodeFor(Key key);

}  // namespace engine
