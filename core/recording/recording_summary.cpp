/*
 * Builds, stores and reloads the summary of a recording. A summary is computed from a loaded
 * recording or from a scan, turned into JSON, and written beside the recording as its sidecar.
 * Parsing is the strict way back: one missing or ill-typed required key voids the whole summary,
 * so a caller gets a complete one or none. Both directions share their key names, which have to
 * change together.
 */
#include "core/recording/recording_summary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <set>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/base/utf8_text.h"
#include "core/recording/write_check.h"

namespace lumvik {

namespace {

// Makes dump put U+FFFD for bytes that are not valid UTF-8, where the default handler would throw.
constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;

// Refuses a number too large for T instead of wrapping it: as a 32-bit durationMs, 4294967296
// would otherwise become 0. Negative and fractional numbers are not of the unsigned kind and fail
// too. On failure out keeps its value.
template <typename T>
bool read_unsigned(const nlohmann::json& object, const char* key, T& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_unsigned()) return false;
  auto value = it->get<std::uint64_t>();
  if (value > std::numeric_limits<T>::max()) return false;
  out = static_cast<T>(value);
  return true;
}

bool read_text(const nlohmann::json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// stat follows links, so a link to a regular file counts; a folder or a pipe does not.
bool is_regular(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

nlohmann::ordered_json recording_summary_json(const RecordingSummary& summary) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["file"] = summary.file;
  json["path"] = summary.path;
  json["meta"] = recording_meta_json(summary.meta);
  json["durationMs"] = summary.duration_ms;
  json["frames"] = summary.frames;
  // Set to an array first, so that a recording without frames gives [] and not null.
  json["portAddresses"] = nlohmann::ordered_json::array();
  for (auto pa : summary.port_addresses) json["portAddresses"].push_back(pa);
  json["sizeBytes"] = summary.size_bytes;
  json["music"] = summary.music;
  return json;
}

std::string serialize_recording_summary(const RecordingSummary& summary) {
  return recording_summary_json(summary).dump(-1, ' ', false, kReplace);
}

std::string recording_summary_sidecar_text(const RecordingSummary& summary) {
  return recording_summary_json(summary).dump(2, ' ', false, kReplace);
}

std::optional<RecordingSummary> parse_recording_summary(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& value = *parsed;
  RecordingSummary summary;
  if (!read_text(value, "file", summary.file) || !read_text(value, "path", summary.path)) return std::nullopt;
  auto meta_it = value.find("meta");
  if (meta_it == value.end()) return std::nullopt;
  // Applies the same required keys and length bounds as a recording's own header.
  auto meta = recording_meta_from_json(*meta_it);
  if (!meta) return std::nullopt;
  summary.meta = std::move(*meta);
  if (!read_unsigned(value, "durationMs", summary.duration_ms) || !read_unsigned(value, "frames", summary.frames) ||
      !read_unsigned(value, "sizeBytes", summary.size_bytes)) {
    return std::nullopt;
  }
  auto ports = value.find("portAddresses");
  if (ports == value.end() || !ports->is_array()) return std::nullopt;
  for (const auto& port : *ports) {
    // The range is checked before the cast: 65535 is kept, 65536 voids the summary.
    if (!port.is_number_unsigned() || port.get<std::uint64_t>() > 0xFFFF) return std::nullopt;
    summary.port_addresses.push_back(static_cast<std::uint16_t>(port.get<std::uint64_t>()));
  }
  // The one optional key: when absent, music stays false; when present, it must be a boolean.
  if (auto music = value.find("music"); music != value.end()) {
    if (!music->is_boolean()) return std::nullopt;
    summary.music = music->get<bool>();
  }
  return summary;
}

std::filesystem::path companion_path(const std::filesystem::path& recording, std::string_view suffix) {
  // Appends to the raw name, since replace_extension would drop "lumvikrec".
  std::string text = recording.native();
  text += '.';
  text += suffix;
  return std::filesystem::path(std::move(text));
}

std::optional<std::filesystem::path> find_music_file(const std::filesystem::path& recording) {
  for (const char* suffix : {"m4a", "wav"}) {
    auto candidate = companion_path(recording, suffix);
    if (is_regular(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> file_size_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

RecordingSummary recording_summary_from(const Recording& recording, const std::filesystem::path& path) {
  RecordingSummary summary;
  summary.file = path_text(path.filename());
  summary.path = path_text(path);
  summary.meta = recording.meta;
  // The last frame in file order, not the largest time. The test for empty must come first, as
  // back() on an empty vector is undefined.
  summary.duration_ms = recording.frames.empty() ? 0 : recording.frames.back().time_ms;
  summary.frames = recording.frames.size();
  // The set both sorts and removes repeats: frames on ports 3, 1, 3 give 1, 3.
  std::set<std::uint16_t> ports;
  for (const auto& frame : recording.frames) ports.insert(frame.port_address);
  summary.port_addresses.assign(ports.begin(), ports.end());
  summary.size_bytes = file_size_of(path).value_or(0);
  summary.music = find_music_file(path).has_value();
  return summary;
}

// The scan already carries its ports distinct and ascending, so they are copied as they are; the
// fields match those of the overload above.
RecordingSummary recording_summary_from(const RecordingScan& scan, const std::filesystem::path& path) {
  RecordingSummary summary;
  summary.file = path_text(path.filename());
  summary.path = path_text(path);
  summary.meta = scan.meta;
  summary.duration_ms = scan.last_time_ms;
  summary.frames = scan.frames;
  summary.port_addresses = scan.port_addresses;
  summary.size_bytes = file_size_of(path).value_or(0);
  summary.music = find_music_file(path).has_value();
  return summary;
}

// A failure midway can leave a cut-off sidecar. Its JSON no longer parses, so recording_summary
// falls back to scanning the recording.
Result<void> write_recording_summary(const std::filesystem::path& recording, const RecordingSummary& summary) {
  LUMVIK_TRY_VOID(check_recording_write(recording));
  // Built before the open, because opening already empties the old sidecar.
  std::string text = recording_summary_sidecar_text(summary);
  auto sidecar = companion_path(recording, "json");
  // Never waits on a pipe put in its place (the open fails without a reader) nor writes
  // through a link; anything else that is not a regular file is left alone.
  int fd = ::open(sidecar.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
  if (fd < 0) return fail(system_error_text(errno));
  struct stat info {};
  // Asks about the descriptor, not the path, so the answer is for the very file that was opened. A
  // pipe that does have a reader gets past the open and is turned away here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  std::size_t done = 0;
  // One write may take only part of the text: if 300 of 400 bytes go out, the next call starts at
  // 300 with 100 left.
  while (done < text.size()) {
    ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    // Interrupted before anything was written, so the same range is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Saved before close, which may overwrite errno. A write of 0 bytes sets no errno, so EIO
      // stands in.
      int error = written < 0 ? errno : EIO;
      ::close(fd);
      return fail(system_error_text(error));
    }
    done += static_cast<std::size_t>(written);
  }
  // close can still report a write error that was held back, so its result counts too.
  if (::close(fd) != 0) return fail(system_error_text(errno));
  return {};
}

}  // namespace lumvik
