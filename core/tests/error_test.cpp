/*
 * Checks that LUMVIK_TRY unwraps a value or returns its error at once: 8 becomes 4, then 2.
 */
#include "core/base/error.h"

#include <gtest/gtest.h>

namespace lumvik {
namespace {

Result<int> half(int value) {
  if (value % 2 != 0) return fail("odd value");
  return value / 2;
}

Result<int> quarter(int value) {
  LUMVIK_TRY(h, half(value));
  LUMVIK_TRY(q, half(h));
  return q;
}

TEST(Result, PassesTheFirstErrorUpAndWrapsIt) {
  EXPECT_EQ(quarter(8).value(), 2);
  // 6 halves to 3, and the second call refuses 3.
  ASSERT_FALSE(quarter(6).has_value());
  EXPECT_EQ(quarter(6).error().wrapped("quarter").message, "quarter: odd value");
}

}  // namespace
}  // namespace lumvik
