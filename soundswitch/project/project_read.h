#pragma once
// Reading a SoundSwitch project folder: its venue file as one consistent snapshot and what
// its `.ssproj` says of the project. Nothing is written. Blocking: run it off the request thread.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "soundswitch/project/project_description.h"
#include "soundswitch/project/stable_read.h"
#include "soundswitch/project/venue_read_error.h"

namespace lumvik {

struct ProjectRead {
  std::filesystem::path path;  // canonical: absolute, links resolved
  StableRead venue_file;
  std::optional<std::string> id;
  std::optional<SoundSwitchVersion> version;
};

// Not a project when the path can't be canonicalised, is no folder, or holds no venue file;
// a `.ssproj` that can't be read or understood leaves id and version absent.
std::expected<ProjectRead, VenueReadError> read_project(std::string_view path);

// When the project's venue file was last saved, from its metadata alone (no link followed,
// the path not canonicalised): not a project when the metadata can't be taken, not a plain
// file when it is no regular file.
std::expected<FileStamp, VenueReadError> venue_file_saved_stamp(const std::filesystem::path& project);

}  // namespace lumvik
