/*
 * Turns a capture of JSON lines, or an existing recording, into a new recording in a folder. For a
 * capture, LineReader supplies the lines, parse_dmx_line picks those that carry DMX, and
 * import_capture_lines drops repeats and shifts the times to start at 0. Unusable lines are
 * skipped, but a read error, an oversized file or invalid UTF-8 ends the import. The source is
 * held in memory whole before the destination is created, so a source that cannot be read leaves
 * no new recording behind.
 */
#include "core/recording/capture_import.h"

#include <unistd.h>

#include <cerrno>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/base/base64.h"
#include "core/base/json_limits.h"
#include "core/base/utf8_text.h"
#include "core/base/version.h"
#include "core/files/bounded_read.h"
#include "core/files/read_limits.h"
#include "core/recording/recording_names.h"
#include "core/recording/write_check.h"

namespace lumvik {

namespace {

// A JSON line longer than this cannot be one packet's record (512 channels in Base64 take
// under 700 characters); such a line is skipped without being held in memory whole.
constexpr std::size_t kMaxLineBytes = 1 << 20;

// Reads a file line by line through an 8 KiB buffer.
class LineReader {
 public:
  // Opened without blocking: a pipe or a device is refused, never waited on.
  static Result<LineReader> open(const std::filesystem::path& path) {
    auto file = RegularFile::open(path);
    if (!file) return fail(file.error().reason);
    // Refuses an oversized file before reading any of it; next() counts the bytes again as they
    // arrive.
    if (static_cast<std::uint64_t>(file->info().st_size) > kMaxCaptureBytes) return fail(too_big_text());
    return LineReader(std::move(*file));
  }
  LineReader(LineReader&& other) noexcept
      : file_(std::move(other.file_)),
        buffer_(std::move(other.buffer_)),
        start_(other.start_),
        end_(other.end_),
        read_(other.read_) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  LineReader& operator=(LineReader&&) = delete;
  ~LineReader() = default;

  // The next line without its line feed, flagged when it was too long to keep; nothing at
  // the end of the file.
  Result<std::optional<std::pair<std::string, bool>>> next() {
    std::string line;
    bool too_long = false;
    bool any = false;
    for (;;) {
      // start_ to end_ is the unread part of the buffer. It is refilled only when used up, so
      // bytes after a line feed wait for the next call, and a line may be gathered over several
      // fills.
      if (start_ == end_) {
        ssize_t count = ::read(file_.descriptor(), buffer_.data(), buffer_.size());
        if (count < 0) {
          if (errno == EINTR) continue;
          return fail(system_error_text(errno));
        }
        read_ += static_cast<std::uint64_t>(count);  // a file that grows while it is read stops too
        if (read_ > kMaxCaptureBytes) return fail(too_big_text());
        if (count == 0) {
          // `any` tells a last line without a line feed from a true end: "a\nb" gives a and b,
          // while "a\n" gives only a and no empty line after it.
          if (!any) return std::optional<std::pair<std::string, bool>>();
          return std::optional(std::pair(std::move(line), too_long));
        }
        start_ = 0;
        end_ = static_cast<std::size_t>(count);
      }
      any = true;
      std::size_t stop = start_;
      while (stop < end_ && buffer_[stop] != '\n') ++stop;
      // Once a line is too long its bytes are still scanned for the line feed but no longer
      // stored, so the next call starts at a proper line.
      if (!too_long) {
        line.append(buffer_.data() + start_, stop - start_);
        if (line.size() > kMaxLineBytes) {
          too_long = true;
          line.clear();
        }
      }
      bool ended = stop < end_;
      // Steps over the line feed. Without one, start_ reaches end_ and the loop refills the
      // buffer.
      start_ = ended ? stop + 1 : stop;
      if (ended) return std::optional(std::pair(std::move(line), too_long));
    }
  }

 private:
  explicit LineReader(RegularFile file) : file_(std::move(file)), buffer_(kRecordingBufferSize) {}
  static std::string too_big_text() { return "larger than " + std::to_string(kMaxCaptureBytes) + " bytes"; }
  RegularFile file_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::uint64_t read_ = 0;
};

// An empty text counts as blank too, since the search finds nothing in it.
bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// One usable DMX packet: `t` keeps the full 64 bits until the import clamps it, and `data` holds
// at most kMaxFrameChannels bytes.
struct DmxLine {
  std::uint64_t t;
  std::uint16_t pa;
  std::vector<std::uint8_t> data;
};

// A capture line that carries DMX, or nothing for any line to skip.
std::optional<DmxLine> parse_dmx_line(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& line = *parsed;
  auto t = line.find("t");
  auto op = line.find("op");
  // A negative or fractional `t` is not an unsigned number, so its line is skipped.
  if (t == line.end() || !t->is_number_unsigned() || op == line.end() || !op->is_string()) return std::nullopt;
  auto pa = line.find("pa");
  bool has_pa = pa != line.end() && !pa->is_null();
  // Checked before the cast to 16 bits below, where 65536 would wrap to 0 and land in another
  // universe.
  if (has_pa && (!pa->is_number_unsigned() || pa->get<std::uint64_t>() > 0xFFFF)) return std::nullopt;
  auto data = line.find("data");
  bool has_data = data != line.end() && !data->is_null();
  if (has_data && !data->is_string()) return std::nullopt;
  if (op->get_ref<const std::string&>() != "ArtDmx" || !has_pa || !has_data) return std::nullopt;
  auto bytes = decode_base64(data->get_ref<const std::string&>());
  if (!bytes) return std::nullopt;
  if (bytes->size() > kMaxFrameChannels) bytes->resize(kMaxFrameChannels);  // the format's limit
  return DmxLine{t->get<std::uint64_t>(), static_cast<std::uint16_t>(pa->get<std::uint64_t>()), std::move(*bytes)};
}

// Searches from the start after each removal, so a part formed by the joined ends goes too: taking
// ".jsonl" from "a.js.jsonlonl" gives "a.jsonl", then "a". An empty part would loop forever.
void remove_all(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
}

}  // namespace

std::string imported_recording_name(const std::filesystem::path& path) {
  if (!path.has_filename()) return "Imported";
  std::string name = path_text(path.filename());
  // The longer ending goes first: "show.capture.jsonl" becomes "show", whereas removing ".jsonl"
  // first would leave "show.capture".
  remove_all(name, ".capture.jsonl");
  remove_all(name, ".jsonl");
  remove_all(name, ".lumvikrec");
  return name;
}

Result<Recording> import_capture_lines(const std::filesystem::path& path, const std::string& name,
                                       const std::string& created) {
  LUMVIK_TRY(reader, LineReader::open(path));
  std::map<std::uint16_t, std::vector<std::uint8_t>> last;
  std::vector<RecordingFrame> frames;
  std::uint32_t first_time = 0;
  for (;;) {
    LUMVIK_TRY(next, reader.next());
    if (!next) break;
    auto& [line, too_long] = *next;
    // Skipped before the checks below because the reader has emptied its text.
    if (too_long) continue;
    if (!is_utf8(line)) return fail("the capture is not valid UTF-8 text");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (is_blank(line)) continue;
    auto dmx = parse_dmx_line(line);
    if (!dmx) continue;
    // Clamped, not cut to 32 bits: 4294967296 becomes 4294967295 rather than 0.
    auto time = static_cast<std::uint32_t>(std::min<std::uint64_t>(dmx->t, std::numeric_limits<std::uint32_t>::max()));
    if (!frames.empty() && time < first_time) continue;  // before the start: never wrapped
    auto known = last.find(dmx->pa);
    // Compares with the last kept bytes of the same port address, the rule live recording follows
    // too.
    if (known != last.end() && known->second == dmx->data) continue;
    // Copied before the data is moved into the frame below, which leaves dmx->data without its
    // contents.
    last[dmx->pa] = dmx->data;
    if (frames.empty()) first_time = time;
    frames.push_back(RecordingFrame{time, dmx->pa, std::move(dmx->data)});
  }
  if (frames.empty()) return fail(kNoCaptureFramesText);
  // Frames at 5000 and 5040 ms become 0 and 40. No kept time is below first_time, so the unsigned
  // subtraction cannot wrap.
  for (auto& frame : frames) frame.time_ms -= first_time;
  return Recording{RecordingMeta{name, created, kCaptureSource, std::string(kAppVersion)}, std::move(frames)};
}

Result<RecordingSummary> write_imported_recording(const std::filesystem::path& destination, const Recording& recording) {
  // Must come before create(), which empties a file already there.
  LUMVIK_TRY_VOID(check_recording_write(destination));
  LUMVIK_TRY(file, BufferedFile::create(destination));
  LUMVIK_TRY_VOID(file.write(encode_recording_header(recording.meta)));
  for (const auto& frame : recording.frames) {
    LUMVIK_TRY_VOID(write_recording_frame(file, frame.time_ms, frame.port_address, frame.data));
  }
  // Closing a BufferedFile does not flush it, so without this call the last buffered frames would
  // be lost.
  LUMVIK_TRY_VOID(file.flush());
  RecordingSummary summary = recording_summary_from(recording, destination);
  LUMVIK_TRY_VOID(write_recording_summary(destination, summary));
  return summary;
}

Result<RecordingSummary> import_capture(const std::filesystem::path& folder, const std::filesystem::path& path,
                                        const std::string& created) {
  // Checks the folder before creating it; the file's own path is checked again when it is written.
  LUMVIK_TRY_VOID(check_recording_write(folder));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail(error.message());
  std::string name = imported_recording_name(path);
  // The extension alone decides how the source is read. `name` and `created` serve only a capture;
  // a recording brings its own details.
  Result<Recording> recording = path.extension() == std::string(".") + kRecordingExtension
                                    ? read_recording(path)
                                    : import_capture_lines(path, name, created);
  if (!recording) return std::unexpected(recording.error());
  // Named after the details, not the source file, so a renamed recording gets back the name stored
  // in it.
  return write_imported_recording(unique_recording_path(folder, recording->meta.name), *recording);
}

}  // namespace lumvik
