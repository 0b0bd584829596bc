#include "alpha/detail/inner.h"
#include "beta/beta.h"
#include "hud/Panel.h"
