// The fake clock is header-only; this file keeps it in the support library's build.
#include "fake_clock.h"
