#pragma once

// The old name of attributes_and_limits.h, kept while world, flight and the
// hosts still include it by that name.
#include "common/attributes_and_limits.h"
