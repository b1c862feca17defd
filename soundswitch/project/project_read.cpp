/*
 * Opens a project folder in stages and gathers the results in one ProjectRead. The path is
 * canonicalised and must be a folder; then the venue file is read through read_stable_file, and a
 * failure there ends the call. The description comes last, and failing to read it costs only the
 * id and the version. A second entry point takes just the venue file's save time and reads no
 * content.
 */
#include "soundswitch/project/project_read.h"

#include <sys/stat.h>

#include "soundswitch/project/project_files.h"

namespace lumvik {

std::expected<ProjectRead, VenueReadError> read_project(std::string_view path_text) {
  const std::filesystem::path given(path_text);
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(given, error);
  if (error) return std::unexpected(VenueReadError::not_a_project(given));
  struct stat info {};
  if (::stat(canonical.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return std::unexpected(VenueReadError::not_a_project(canonical));
  const auto venue_path = canonical / kVenueFileName;
  // This tests presence only: a link or a folder of that name passes here, and read_stable_file
  // then reports it as not a plain file.
  if (::lstat(venue_path.c_str(), &info) != 0) return std::unexpected(VenueReadError::not_a_project(canonical));

  auto venue = read_stable_file(venue_path, kVenueFileLimit);
  if (!venue) return std::unexpected(venue.error());
  ProjectRead project{canonical, std::move(*venue), std::nullopt, std::nullopt};
  if (const auto description_file = read_stable_file(canonical / kProjectFileName, kProjectFileLimit)) {
    auto description = read_project_description(description_file->bytes);
    project.id = std::move(description.id);
    project.version = description.version;
  }
  return project;
}

std::expected<FileStamp, VenueReadError> venue_file_saved_stamp(const std::filesystem::path& project) {
  const auto venue_path = project / kVenueFileName;
  struct stat info {};
  if (::lstat(venue_path.c_str(), &info) != 0) return std::unexpected(VenueReadError::not_a_project(project));
  if (!S_ISREG(info.st_mode)) return std::unexpected(VenueReadError::not_a_plain_file(venue_path));
  return FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
}

}  // namespace lumvik
