#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "audio/capture/arrival_clock.h"

namespace lumvik {
namespace {

constexpr std::uint64_t kStart = 50'000'000'000ULL;

// Buffers of 480 frames at 48 kHz (10 ms), each delivered when its last frame is due plus
// a random delay: the stamps keep to the true times, not to the delays.
TEST(ArrivalClock, StampsBuffersAtTheirTrueTimesWhateverTheirLateness) {
  ArrivalClock clock(48000);
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint64_t> late_ns(0, 8'000'000);
  std::uint64_t worst = 0;
  for (std::uint64_t i = 0; i < 1000; ++i) {
    const std::uint64_t due = kStart + i * 10'000'000ULL;
    const std::uint64_t arrived = due + 10'000'000ULL + (i == 0 ? 5'000'000ULL : late_ns(random));
    const std::uint64_t stamp = clock.stamp(arrived, 480);
    if (i >= 50) worst = std::max(worst, stamp > due ? stamp - due : due - stamp);
  }
  EXPECT_LT(worst, 500'000u) << "off by " << worst << " ns";  // within 0.5 ms once settled
}

TEST(ArrivalClock, OnAMonitorTheFirstFrameOfABlockIsOnTime) {
  // A sink plays 10 ms blocks and its monitor gets each as it starts playing.
  ArrivalClock clock(48000, ArrivalClock::OnTime::first_frame);
  for (std::uint64_t i = 0; i < 100; ++i) {
    const std::uint64_t plays = kStart + i * 10'000'000ULL;
    EXPECT_NEAR(static_cast<double>(clock.stamp(plays + (i % 3) * 1'000'000ULL, 480)), static_cast<double>(plays),
                i < 3 ? 2e6 : 1e3);
  }
}

TEST(ArrivalClock, StartsAgainAfterAStall) {
  ArrivalClock clock(48000);
  for (std::uint64_t i = 0; i < 10; ++i) clock.stamp(kStart + (i + 1) * 10'000'000ULL, 480);
  // The source stopped for a second: what comes next is stamped when it comes, not a
  // second too early.
  const std::uint64_t resumed = kStart + 1'110'000'000ULL;
  const std::uint64_t stamp = clock.stamp(resumed, 480);
  EXPECT_NEAR(static_cast<double>(stamp), static_cast<double>(resumed - 10'000'000ULL), 1e6);
}

}  // namespace
}  // namespace lumvik
