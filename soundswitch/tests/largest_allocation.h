#pragma once
// The largest single allocation made since the last reset, for tests that show a reader
// never sizes anything from a count it has not yet followed.

#include <cstddef>

namespace lumvik::testing {

void reset_largest_allocation();
std::size_t largest_allocation();

}  // namespace lumvik::testing
