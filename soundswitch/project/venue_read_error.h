#pragma once
// Why a SoundSwitch file or project folder could not be read: a value naming the path
// (and, for an I/O failure, the system's error text). Kinds and texts are what the pages see.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumvik {

struct VenueReadError {
  enum class Kind { not_a_project, not_a_plain_file, too_big, kept_changing, io };

  Kind kind = Kind::io;
  std::filesystem::path path;
  std::string os_error;  // io only: the system's text for the failure

  static VenueReadError not_a_project(std::filesystem::path p) { return {Kind::not_a_project, std::move(p), {}}; }
  static VenueReadError not_a_plain_file(std::filesystem::path p) { return {Kind::not_a_plain_file, std::move(p), {}}; }
  static VenueReadError too_big(std::filesystem::path p) { return {Kind::too_big, std::move(p), {}}; }
  static VenueReadError kept_changing(std::filesystem::path p) { return {Kind::kept_changing, std::move(p), {}}; }
  static VenueReadError io(std::filesystem::path p, std::string error) { return {Kind::io, std::move(p), std::move(error)}; }

  // "not-a-project", "not-a-file", "too-big", "kept-changing" or "io".
  std::string_view kind_code() const;
  std::string text() const;
};

}  // namespace lumvik
