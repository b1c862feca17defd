#pragma once
// The managed states' members each sit behind their own lock: Guarded<T> (core/base).

#include "core/base/guarded.h"
