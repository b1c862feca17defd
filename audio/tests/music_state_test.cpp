#include <gtest/gtest.h>

#include "audio/capture/music_state.h"

namespace lumvik {
namespace {

TEST(MusicState, FollowsTheLastSoundThenTheSourcesState) {
  constexpr std::uint64_t heard = 10'000'000'000ULL;
  struct Case {
    std::uint64_t last_sound, now;
    bool tap_active, source_playing;
    MusicState expected;
  };
  const Case cases[] = {
      {heard, heard + 2'999'999'999ULL, true, true, MusicState::music},
      {heard, heard - 5, false, false, MusicState::music},  // a time before it counts as 0 ns past
      {heard, heard + 3'000'000'000ULL, true, true, MusicState::silence},
      {heard, heard + 3'000'000'000ULL, true, false, MusicState::waiting},  // the sink stopped
      {0, heard, true, true, MusicState::silence},                         // a stream, no sound yet
      {0, heard, false, true, MusicState::waiting},                        // no stream yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(music_state(c.last_sound, c.tap_active, c.source_playing, c.now), c.expected)
        << c.last_sound << " " << c.now << " " << c.tap_active << c.source_playing;
  }
  EXPECT_EQ(music_state_name(MusicState::silence), "silence");
}

}  // namespace
}  // namespace lumvik
