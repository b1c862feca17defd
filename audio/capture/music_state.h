#pragma once
// What the status says of a running music capture: "music" while sound was heard in the
// last 3 s, "silence" once a stream runs on a source that plays, else "waiting".

#include <cstdint>
#include <string_view>

namespace lumvik {

enum class MusicState { waiting, music, silence };

inline constexpr std::uint64_t kMusicHeardWithinNs = 3'000'000'000ULL;

MusicState music_state(std::uint64_t last_sound_ns, bool tap_active, bool source_playing, std::uint64_t now_ns);
std::string_view music_state_name(MusicState state);

}  // namespace lumvik
