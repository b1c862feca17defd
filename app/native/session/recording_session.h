#pragma once
// The recording and replay commands on the program's state: starting and stopping a
// recording, the recordings of the active show, replay and its controls, and the parts of
// the status they own. Each takes the locks it needs itself, in the program's lock order:
// active-recording slot, then shows store, then preferences (recording start); player slot,
// then the player's own lock (controls); the DmxStore only with nothing else held.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error.h"
#include "core/recording/player.h"
#include "core/recording/recording_summary.h"

namespace lumvik {

struct AppState;
struct UpdateState;

inline constexpr const char* kAlreadyRecordingText = "Already recording.";
inline constexpr const char* kBackToLiveText = "Go back to live before recording.";
inline constexpr const char* kNotRecordingText = "Not recording.";
inline constexpr const char* kNothingPlayingText = "Nothing is playing.";
inline constexpr const char* kStopRecordingFirstText = "Stop recording before playing a show.";
inline constexpr const char* kStopPlaybackFirstText = "Stop playback before deleting this recording.";
inline constexpr const char* kInstallingText = "lumvik is installing an update and will restart.";

// The active show's recordings folder (it may not exist yet).
std::filesystem::path recordings_dir(AppState& app);

// A recording's file name from the page, inside the active show's recordings folder.
Result<std::filesystem::path> check_recording_name(AppState& app, std::string_view name);

Result<void> start_recording(AppState& app, const UpdateState& update, std::string_view name,
                             const std::string& created);
Result<RecordingSummary> stop_recording(AppState& app);
std::vector<RecordingSummary> list_recordings(AppState& app);
Result<void> delete_recording(AppState& app, std::string_view file);
Result<RecordingSummary> import_capture(AppState& app, std::string_view path, const std::string& created);

Result<void> play_recording(AppState& app, std::string_view file);
void stop_playback(AppState& app);
// play, pause, seek, loop, speed; refuses "Nothing is playing." first, then an unknown action.
Result<void> playback(AppState& app, std::string_view action, std::optional<double> value);
// A new music offset for a loaded replay (after set_music_offset saved it).
void set_player_music_offset(AppState& app, std::int32_t offset_ms);

// At exit: the recording in progress is finished at the elapsed time and its music capture
// stopped, without a conversion (the WAV stays the music); the outcome is not reported.
void finish_recording_at_exit(AppState& app);

// The status parts: the recording in progress and the loaded replay.
struct RecordingProgress {
  std::string name;
  std::string file;  // the last component of the recording's path
  std::uint64_t elapsed_ms = 0;
  std::uint64_t frames = 0;
};
std::optional<RecordingProgress> recording_progress(AppState& app,
                                                    std::chrono::steady_clock::time_point now =
                                                        std::chrono::steady_clock::now());
std::optional<PlaybackStatus> loaded_playback_status(AppState& app);

}  // namespace lumvik
