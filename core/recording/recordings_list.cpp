#include "core/recording/recordings_list.h"

#include <algorithm>

#include "core/base/utf8_text.h"
#include "core/files/bounded_read.h"
#include "core/files/read_limits.h"

namespace lumvik {

bool is_recording_file_name(std::string_view name) {
  if (name == "..") return false;
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return name.substr(dot + 1) == kRecordingExtension;
}

std::optional<RecordingSummary> recording_summary(const std::filesystem::path& path) {
  // Sidecars are a few hundred bytes: a bigger one, a pipe or a device is not ours.
  if (auto text = read_regular_file(companion_path(path, "json"), kMaxSidecarBytes)) {
    if (auto summary = parse_recording_summary(*text)) {
      summary->path = path_text(path);
      if (auto size = file_size_of(path)) summary->size_bytes = *size;
      summary->music = find_music_file(path).has_value();
      return summary;
    }
  }
  // Streamed, never loaded: one past the size or frame bound reads as damaged.
  auto scan = scan_recording(path);
  if (!scan) return std::nullopt;
  RecordingSummary summary = recording_summary_from(*scan, path);
  (void)write_recording_summary(path, summary);  // only a cache: a failure costs a re-read
  return summary;
}

std::vector<RecordingSummary> list_recording_summaries(const std::filesystem::path& folder) {
  std::vector<RecordingSummary> summaries;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return summaries;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const auto& path = it->path();
    if (!is_recording_file_name(path.filename().native())) continue;
    if (auto summary = recording_summary(path)) summaries.push_back(std::move(*summary));
  }
  std::ranges::stable_sort(summaries, [](const RecordingSummary& a, const RecordingSummary& b) {
    return a.meta.created > b.meta.created;  // byte order: ISO 8601 texts sort by time
  });
  return summaries;
}

}  // namespace lumvik
