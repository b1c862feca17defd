#include <gtest/gtest.h>

#include "platform/page_restarts.h"

namespace lumvik {
namespace {

using std::chrono::seconds;

TEST(PageRestarts, ReloadsAFewTimesAMinuteAndAgainOnceTheMinuteHasPassed) {
  PageRestarts restarts;
  const auto start = PageRestarts::Clock::time_point{} + seconds(1000);
  EXPECT_TRUE(restarts.allow(start));
  EXPECT_TRUE(restarts.allow(start + seconds(5)));
  EXPECT_TRUE(restarts.allow(start + seconds(10)));
  // A page that keeps dying is left alone...
  EXPECT_FALSE(restarts.allow(start + seconds(20)));
  EXPECT_FALSE(restarts.allow(start + seconds(59)));
  // ...until the first of the three is a minute old.
  EXPECT_TRUE(restarts.allow(start + seconds(60)));
  EXPECT_FALSE(restarts.allow(start + seconds(61)));
}

}  // namespace
}  // namespace lumvik
