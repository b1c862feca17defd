/*
 * Carries out the recording and replay commands on the shared application state: start, stop,
 * list, delete and import recordings, and load and steer a replay. A recording lives in the live
 * recording slot, a replay in the player slot, and starting one is refused while the other is
 * found loaded. Stopping moves the recording out of its slot and finishes the file afterwards;
 * loading a replay reads the file first, then switches the DMX store over. The recording lock is
 * not taken here while another lock is held.
 */
#include "app/native/session/recording_session.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <utility>

#include "app/native/state/app_state.h"
#include "app/native/state/update_state.h"
#include "audio/playback/music_output.h"
#include "core/base/utf8_text.h"
#include "core/base/version.h"
#include "core/dmx/dmx_sinks.h"
#include "core/files/write_guard.h"
#include "core/recording/active_recording.h"
#include "core/recording/capture_import.h"
#include "core/recording/live_recording.h"
#include "core/recording/recording_names.h"
#include "core/recording/recordings_list.h"
#include "core/shows/shows_store.h"

namespace lumvik {

namespace {

using Clock = std::chrono::steady_clock;

// Strips ASCII whitespace at both ends; text of nothing but whitespace becomes empty.
std::string trimmed(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n\v\f");
  return std::string(text.substr(begin, end - begin + 1));
}

// Takes the replay out of the player slot and stops it while the slot is locked.
void stop_loaded_player(AppState& app) {
  auto slot = app.player.lock();
  if (*slot) {
    (*slot)->stop();
    slot->reset();
  }
}

void reset_store(AppState& app, DmxStoreSource source) {
  std::lock_guard lock(app.live->dmx_mutex);
  reset_dmx_store(app.live->dmx, source);
}

}  // namespace

std::filesystem::path recordings_dir(AppState& app) {
  // One look under the shows lock: the root and the active id belong to the same index.
  return app.shows_store.with([&](ShowsStore& store) {
    // A store that was never opened knows no recordings root: fall back to the program's.
    return store.recordings_root.empty() ? app.paths.recordings_root / store.index.active
                                         : active_recordings_folder(store);
  });
}

Result<std::filesystem::path> check_recording_name(AppState& app, std::string_view name) {
  // The check runs with an empty folder, so a bad name fails before the recordings folder is
  // looked up; the checked name is then joined to that folder.
  LUMVIK_TRY(checked, check_recording_name(std::filesystem::path(), name));
  return recordings_dir(app) / checked;
}

Result<void> start_recording(AppState& app, const UpdateState& update, std::string_view name,
                             const std::string& created) {
  {
    // The player lock ends with this block, before the recording lock is taken, so the two are not
    // nested.
    auto player = app.player.lock();
    if (*player) return fail(kBackToLiveText);
  }
  // The slot stays locked until the new recording is in it; live frames wait meanwhile.
  std::lock_guard slot_lock(app.live->recording_mutex);
  // The refusals come before the first disk access, so a refused start leaves no folder or file
  // behind.
  if (update.installing.load()) return fail(kInstallingText);
  if (app.live->recording) return fail(kAlreadyRecordingText);

  const std::filesystem::path folder = recordings_dir(app);
  // The folder must pass the write check before it is created.
  LUMVIK_TRY_VOID(check_write_path(folder));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail(error.message());

  std::string display_name = trimmed(name);
  // A name such as two spaces trims to nothing and is recorded as "Show"; the text check below
  // sees this final name.
  if (display_name.empty()) display_name = "Show";
  LUMVIK_TRY_VOID(check_recording_texts(display_name, created));
  const auto path = unique_recording_path(folder, display_name);
  RecordingMeta meta{display_name, created, kLiveSource, std::string(kAppVersion)};
  LUMVIK_TRY(recording, create_recording_file(path, meta));
  const bool record_music = app.preferences.with([](Preferences& preferences) { return preferences.record_music; });
  // The capture takes its start time and path from the created recording, so this has to come
  // after the file exists and before the recording is moved away.
  if (record_music && app.music_supported.load()) {
    // Nothing when a thread cannot start: the recording then runs without music.
    auto capture = start_music_capture(recording.started, recording.path);
    // Declared outside the inner block so that an earlier capture is destroyed after the music
    // slot is unlocked.
    std::unique_ptr<MusicCapture> left_over;
    {
      auto slot = app.music_capture.lock();
      left_over = std::exchange(*slot, std::move(capture));
    }
  }
  // Filled last: a failure further up returns with the slot still empty.
  app.live->recording = std::make_unique<LiveRecording>(std::move(recording));
  return {};
}

namespace {

// Whether the finished recording's music is handed to the converter; at exit the WAV stays as it
// is, and a replay can use it when there is no M4A.
enum class AfterStop { convert_music, keep_wav };

Result<RecordingSummary> stop_recording(AppState& app, AfterStop after) {
  std::unique_ptr<LiveRecorder> taken;
  {
    // The lock covers just the move, so live frames do not wait while the file is finished.
    std::lock_guard slot_lock(app.live->recording_mutex);
    taken = std::move(app.live->recording);
  }
  // One stamp ends both the music and the recording, so the time spent stopping the capture does
  // not add to the length.
  const auto stopped_at = Clock::now();
  auto* live = live_recording_in(taken);
  if (!live) return fail(kNotRecordingText);
  ActiveRecording recording = std::move(*live).take();
  std::unique_ptr<MusicCapture> capture;
  {
    auto slot = app.music_capture.lock();
    capture = std::move(*slot);
  }
  bool music = false;
  if (capture) {
    auto stopped = stop_music_capture(std::move(capture), stopped_at);
    music = stopped && *stopped;  // a failure counts as no music, unreported
  }
  // Path and length are read before the recording is moved into finish_recording.
  const std::filesystem::path path = recording.path;
  const std::uint32_t length_ms = elapsed_ms(recording.started, stopped_at);
  LUMVIK_TRY(summary, finish_recording(std::move(recording), length_ms));
  // Reached only when the file was finished; a failure above returns without starting a
  // conversion.
  if (music && after == AfterStop::convert_music) app.music_conversions.start(path);
  return summary;
}

}  // namespace

Result<RecordingSummary> stop_recording(AppState& app) { return stop_recording(app, AfterStop::convert_music); }

// The result is dropped, so calling this with nothing recording does no harm.
void finish_recording_at_exit(AppState& app) { (void)stop_recording(app, AfterStop::keep_wav); }

std::vector<RecordingSummary> list_recordings(AppState& app) {
  // The path is copied under the lock and the folder is read after its release, so a slow disk
  // does not hold up live frames.
  std::optional<std::filesystem::path> in_progress;
  {
    std::lock_guard slot_lock(app.live->recording_mutex);
    if (auto* live = live_recording_in(app.live->recording)) in_progress = live->recording().path;
  }
  auto summaries = list_recording_summaries(recordings_dir(app));
  if (in_progress) {
    std::erase_if(summaries, [&](const RecordingSummary& summary) {
      return std::filesystem::path(summary.path) == *in_progress;  // compared by components
    });
  }
  return summaries;
}

Result<void> delete_recording(AppState& app, std::string_view file) {
  LUMVIK_TRY(path, check_recording_name(app, file));
  // Only recording files: the name check keeps the path inside the folder, this keeps
  // every other file there out of reach.
  if (!is_recording_file_name(file)) return fail(kInvalidRecordingName);
  {
    // Matches the name that play_recording gave the player; the loaded file cannot be deleted even
    // while paused.
    auto player = app.player.lock();
    if (*player && (*player)->file() == file) return fail(kStopPlaybackFirstText);
  }
  LUMVIK_TRY_VOID(check_write_path(path));
  // unlink removes a file or a link, never a folder.
  if (::unlink(path.c_str()) != 0) return fail(system_error_text(errno));
  // Companions go after the recording itself, so a failed delete leaves them in place. Their own
  // results are ignored, since some of them may not exist.
  for (const char* suffix : {"json", "m4a", "m4a.part", "wav", "wav.part"}) {
    (void)::unlink(companion_path(path, suffix).c_str());
  }
  return {};
}

Result<RecordingSummary> import_capture(AppState& app, std::string_view path, const std::string& created) {
  LUMVIK_TRY(source, path_from_text(path));
  // The name is passed as empty because the caller supplies only the creation text here.
  LUMVIK_TRY_VOID(check_recording_texts({}, created));
  return import_capture(recordings_dir(app), source, created);
}

Result<void> play_recording(AppState& app, std::string_view file) {
  {
    std::lock_guard slot_lock(app.live->recording_mutex);
    if (app.live->recording) return fail(kStopRecordingFirstText);
  }
  LUMVIK_TRY(path, check_recording_name(app, file));
  auto read = read_recording(path);
  if (!read) return std::unexpected(read.error());  // the replay already loaded plays on
  auto recording = std::make_shared<const Recording>(std::move(*read));

  // The old replay is stopped before the store is reset for the new one, and the new player starts
  // after both.
  stop_loaded_player(app);
  reset_store(app, DmxStoreSource::replay);
  // The M4A, else the WAV; a file that cannot be opened leaves the replay without music.
  std::unique_ptr<MusicPlayer> music;
  if (const auto music_file = find_music_file(path)) music = open_music_player(*music_file);
  const double offset_ms = app.preferences.with([](Preferences& preferences) { return preferences.music_offset_ms; });
  auto player = Player::start(recording->meta.name, std::string(file), recording, make_replay_dmx_sink(app.live),
                              std::move(music), offset_ms);
  auto slot = app.player.lock();
  // The slot was unlocked since the old replay was taken out, so another call may have filled it;
  // that player is stopped before it is replaced.
  if (*slot) (*slot)->stop();
  *slot = std::move(player);
  return {};
}

void stop_playback(AppState& app) {
  stop_loaded_player(app);
  // Runs even when no replay was loaded, so the store ends up on the live source either way.
  reset_store(app, DmxStoreSource::live);
}

Result<void> playback(AppState& app, std::string_view action, std::optional<double> value) {
  // Held for the whole action, so the player cannot be taken out of the slot while it is in use.
  auto slot = app.player.lock();
  if (!*slot) return fail(kNothingPlayingText);
  Player& player = **slot;
  if (action == "play") {
    player.play();
  } else if (action == "pause") {
    player.pause();
  } else if (action == "seek") {
    // Clamped because the cast needs a value that fits 32 bits: -5 becomes 0, 5000000000 becomes
    // 4294967295, and 1500.9 is cut to 1500. A missing value seeks to the start.
    double ms = std::clamp(value.value_or(0.0), 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
    player.seek(static_cast<std::uint32_t>(ms));
  } else if (action == "loop") {
    // A missing value or 0 turns looping off; any other number turns it on.
    player.set_looping(value.has_value() && *value != 0);
  } else if (action == "speed") {
    player.set_speed(value.value_or(1.0));
  } else {
    return fail("unknown playback action " + quoted_prefix(action));
  }
  return {};
}

void set_player_music_offset(AppState& app, std::int32_t offset_ms) {
  auto slot = app.player.lock();
  // With no replay loaded nothing happens here; play_recording reads the offset from the
  // preferences when it loads one.
  if (*slot) (*slot)->set_music_offset(offset_ms);
}

std::optional<RecordingProgress> recording_progress(AppState& app, Clock::time_point now) {
  std::lock_guard slot_lock(app.live->recording_mutex);
  auto* live = live_recording_in(app.live->recording);
  if (!live) return std::nullopt;
  const ActiveRecording& recording = live->recording();
  RecordingProgress progress;
  progress.name = recording.meta.name;
  progress.file = path_text(recording.path.filename());
  // A time before the start counts as 0; a negative difference cast to unsigned would become a
  // huge number.
  progress.elapsed_ms =
      now < recording.started
          ? 0
          : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - recording.started).count());
  progress.frames = recording.frames;
  return progress;
}

std::optional<PlaybackStatus> loaded_playback_status(AppState& app) {
  auto slot = app.player.lock();
  if (!*slot) return std::nullopt;
  return (*slot)->playback_status();
}

}  // namespace lumvik
