#pragma once
// Replaying a recording's music: the file plays on the default PulseAudio sink and its
// position, the sound leaving the speakers, is the replay's master clock. Without a sink
// the clock runs on host time; a sink that appears or changes (name or rate) restarts
// playback there at the current position within 250 ms.

#include <filesystem>
#include <memory>

#include "core/recording/player_clock.h"

namespace lumvik {

// Nothing when the file cannot be opened (the replay then runs without music).
std::unique_ptr<MusicPlayer> open_music_player(const std::filesystem::path& music_file);

}  // namespace lumvik
