#pragma once
// Reading a GDTF fixture file: a zip archive of which only the fixture type description
// (description.xml) is used. The description is taken out, checked and given as text.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace lumvik {

struct GdtfReadError {
  enum class Kind { NoDescription, TooBig, Unsupported, Damaged };
  Kind kind = Kind::Damaged;
  std::string detail;  // for Damaged: what is wrong
};

inline constexpr std::uint64_t kMaxGdtfDescriptionBytes = 16u * 1024 * 1024;
// A GDTF file holds a description, models and pictures: far fewer entries than this.
inline constexpr std::uint64_t kMaxGdtfArchiveEntries = 10000;

// Reads from an open file positioned at its start; the file descriptor is closed in all cases.
std::expected<std::string, GdtfReadError> read_gdtf_description(int fd);

std::expected<std::string, GdtfReadError> read_gdtf_description_bytes(std::span<const std::uint8_t> bytes);

std::string gdtf_error_text(const GdtfReadError& error);

}  // namespace lumvik
