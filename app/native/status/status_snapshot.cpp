/*
 * Turns a filled-in snapshot into the compact JSON text that the windows receive. Keys are added
 * to an ordered object one after another, so the order of the statements in status_to_json is the
 * key order of the output. An absent part keeps its key and gets null. The code works on the copy
 * it is given and takes no lock. whole_ms_between stands apart: it supplies an elapsed time while
 * a snapshot is being filled.
 */
#include "app/native/status/status_snapshot.h"
#include "core/base/json_optional.h"

namespace lumvik {
namespace {

using nlohmann::ordered_json;

// Null here means that no recording is present. Inside a present one, `music` can still be null by
// itself, when there is no music capture.
ordered_json recording_json(const std::optional<RecordingStatus>& recording) {
  if (!recording) return nullptr;
  ordered_json object = ordered_json::object();
  object["name"] = recording->name;
  object["file"] = recording->file;
  object["elapsedMs"] = recording->elapsed_ms;
  object["frames"] = recording->frames;
  object["music"] = or_null(recording->music);
  return object;
}

ordered_json playback_json(const std::optional<PlaybackStatus>& playback) {
  if (!playback) return nullptr;
  ordered_json object = ordered_json::object();
  object["name"] = playback->name;
  object["file"] = playback->file;
  object["positionMs"] = playback->position_ms;
  object["durationMs"] = playback->duration_ms;
  object["playing"] = playback->playing;
  object["looping"] = playback->looping;
  object["speed"] = playback->speed;
  object["finished"] = playback->finished;
  object["music"] = playback->music;
  return object;
}

}  // namespace

std::string status_to_json(const StatusSnapshot& s) {
  ordered_json object = ordered_json::object();
  object["node"] = or_null(s.node);
  if (s.node_error) {
    ordered_json error = ordered_json::object();
    error["code"] = s.node_error->code;
    error["message"] = s.node_error->message;
    object["nodeError"] = std::move(error);
  } else {
    object["nodeError"] = nullptr;
  }
  object["config"] = s.config;
  object["platform"] = s.platform;
  object["source"] = s.source;
  object["recording"] = recording_json(s.recording);
  object["playback"] = playback_json(s.playback);
  object["recordingsDir"] = s.recordings_dir;
  // With no shows the loop adds nothing and the key holds an empty array, not null.
  ordered_json shows = ordered_json::array();
  for (const auto& show : s.shows) {
    ordered_json info = ordered_json::object();
    info["id"] = show.id;
    info["name"] = show.name;
    shows.push_back(std::move(info));
  }
  object["shows"] = std::move(shows);
  object["activeShow"] = s.active_show;
  object["showsRev"] = s.shows_rev;
  object["appVersion"] = s.app_version;
  object["analyticsConsent"] = or_null(s.analytics_consent);
  object["crashReportsConsent"] = or_null(s.crash_reports_consent);
  object["reportsEnabled"] = s.reports_enabled;
  object["pendingCrash"] = s.pending_crash;
  object["keepInMenuBar"] = s.keep_in_menu_bar;
  object["seenLive"] = s.seen_live;
  object["guide"] = guide_json(s.guide);
  object["miniPinned"] = s.mini_pinned;
  object["musicSupported"] = s.music_supported;
  object["recordMusic"] = s.record_music;
  object["musicOffsetMs"] = s.music_offset_ms;
  // Texts from the file system may hold bytes that are not UTF-8: they become U+FFFD.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::uint64_t whole_ms_between(std::chrono::steady_clock::time_point then, std::chrono::steady_clock::time_point now) {
  // A negative difference cast to unsigned would wrap to a huge number, so it stops here.
  // Otherwise the cast cuts off the fraction: 1.9999 s gives 1999.
  if (then > now) return 0;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count());
}

}  // namespace lumvik
