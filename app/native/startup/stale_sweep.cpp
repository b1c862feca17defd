#include "app/native/startup/stale_sweep.h"

namespace lumvik {
namespace {

// preferences, usage statistics and the pending crash report, each through "<name>.tmp".
bool data_folder_writes(std::string_view target, TemporaryKind kind) {
  return kind == TemporaryKind::suffixed &&
         (target == "preferences.json" || target == "stats.json" || target == "crash-report.json");
}

// The index, and in each show's folder its document and the copy of the one it replaced.
bool shows_folder_writes(std::string_view target, TemporaryKind kind) {
  return kind == TemporaryKind::suffixed && (target == "index.json" || target == "show.json" || target == "show.prev.json");
}

// A user fixture "<id>.json" and the copy of the one it replaced, "<id>.prev.json".
bool fixtures_folder_writes(std::string_view target, TemporaryKind kind) {
  return kind == TemporaryKind::suffixed && target.size() > 5 && target.ends_with(".json");
}

// The cached list of GDTF Share, through the atomic writer.
bool gdtf_share_folder_writes(std::string_view target, TemporaryKind kind) {
  return kind == TemporaryKind::numbered && target == "list.json";
}

// A project's backups and send log: every file there comes through the atomic writer.
bool backups_folder_writes(std::string_view, TemporaryKind kind) { return kind == TemporaryKind::numbered; }

constexpr SweptFolder kSwept[] = {
    {"", 0, data_folder_writes},
    {"shows", 1, shows_folder_writes},
    {"fixtures", 0, fixtures_folder_writes},
    {"gdtf-share", 0, gdtf_share_folder_writes},
    {"soundswitch-backups", 2, backups_folder_writes},
};

}  // namespace

std::span<const SweptFolder> program_swept_folders() { return kSwept; }

std::size_t remove_program_stale_temporaries(const std::filesystem::path& data_dir,
                                             std::filesystem::file_time_type started) {
  return remove_stale_temporaries(data_dir, program_swept_folders(), started);
}

}  // namespace lumvik
