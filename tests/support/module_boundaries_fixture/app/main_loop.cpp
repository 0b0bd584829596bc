#include "alpha/detail/inner.h"
#include "hud/Panel.h"
