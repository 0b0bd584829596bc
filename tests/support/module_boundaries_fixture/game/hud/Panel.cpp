#include "alpha/alpha.h"
#include "alpha/detail/inner.h"
#include "app/main_loop.h"
