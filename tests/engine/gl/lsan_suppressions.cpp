#include "support/gl_leak_suppressions.h"
