#pragma once

// Bounds is shared by every engine module; it lives in the core.
#include "core/bounds.h"
