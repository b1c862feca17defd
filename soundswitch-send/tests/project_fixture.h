/*
 * Builds a throwaway project on disk for a test and deletes it when the fixture goes out of scope.
 * The constructor makes an empty root folder, fills in what the description lacks and has the
 * generator write the project there; the path getters all derive from that one root. The backups
 * path is only named, not created, so a test starts with no backups. backup_folder_of reads the
 * generated project back from disk to get its folder's name.
 */
#pragma once
// A generated SoundSwitch project in a temporary folder, with a backups root beside it,
// for the disk, log and send tests.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch/generator/project_folder.h"
#include "soundswitch/project/project_files.h"

namespace lumvik::testing {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProjectFixture {
 public:
  explicit ProjectFixture(nlohmann::json description = nlohmann::json::object()) {
    static int serial = 0;
    // The process id keeps test programs running side by side apart, and the serial keeps fixtures
    // within one program apart.
    root_ = fs::temp_directory_path() / ("lumvik-send-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (!description.contains("ssproj")) {
      description["ssproj"] = {{"id", "{C0FFEE00-1234-4ABC-9DEF-0123456789AB}"}, {"version", {{"major", 2}, {"minor", 11}}}};
    }
    if (!description.contains("venueFile")) description["venueFile"] = "sample";
    (void)generator::write_project_folder(description, project());
  }
  ~ProjectFixture() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(root_, error);
  }
  // A copy would share the root, and the first of the two destroyed would delete the other's
  // project.
  ProjectFixture(const ProjectFixture&) = delete;
  ProjectFixture& operator=(const ProjectFixture&) = delete;

  fs::path root() const { return root_; }
  fs::path project() const { return root_ / "Project"; }
  fs::path backups() const { return root_ / "soundswitch-backups"; }
  fs::path venue_file() const { return project() / "SoundSwitchVenues.bin"; }

 private:
  fs::path root_;
};

// Where the send keeps this project's backups and log.
inline fs::path backup_folder_of(const ProjectFixture& fixture) {
  return fixture.backups() / backup_folder_name(*read_project(fixture.project().string()));
}

}  // namespace lumvik::testing
