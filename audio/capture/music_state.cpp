/*
 * Judges the state by precedence: recent sound wins over both flags, which only tell silence from
 * waiting.
 */
#include "audio/capture/music_state.h"

namespace lumvik {

MusicState music_state(std::uint64_t last_sound_ns, bool tap_active, bool source_playing, std::uint64_t now_ns) {
  if (last_sound_ns != 0) {
    // A sound stamped later than now_ns counts as 0 ns old; the unsigned difference would wrap to
    // a huge age.
    const std::uint64_t since = now_ns > last_sound_ns ? now_ns - last_sound_ns : 0;
    if (since < kMusicHeardWithinNs) return MusicState::music;
  }
  if (tap_active && source_playing) return MusicState::silence;
  return MusicState::waiting;
}

std::string_view music_state_name(MusicState state) {
  switch (state) {
    case MusicState::music: return "music";
    case MusicState::silence: return "silence";
    case MusicState::waiting: break;
  }
  return "waiting";
}

}  // namespace lumvik
