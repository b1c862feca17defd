/*
 * Finds a zip archive's end record by searching backwards through its last bytes and returns the
 * entry count written there. When a field holds its zip64 marker value, it follows the locator to
 * the zip64 end record and takes the wider count. The archive is reached only through the read
 * callback, so files and memory work alike.
 */
#include "core/gdtf/zip_directory_count.h"

#include <algorithm>
#include <vector>

namespace lumvik {

namespace {

constexpr std::uint64_t kEndRecordSize = 22;
constexpr std::uint64_t kMaxCommentSize = 65535;
constexpr std::uint64_t kZip64LocatorSize = 20;
constexpr std::uint64_t kZip64EndRecordSize = 56;

std::uint64_t read_le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  return value;
}

bool has_signature(std::span<const std::uint8_t> bytes, std::size_t at, std::uint8_t third, std::uint8_t fourth) {
  return bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == third && bytes[at + 3] == fourth;
}

}  // namespace

std::optional<std::uint64_t> declared_zip_entry_count(std::uint64_t archive_size, const ReadArchiveAt& read_at) {
  if (archive_size < kEndRecordSize) return std::nullopt;
  // The record may be followed by a comment of up to 65535 bytes, so the last 65557 bytes, or the
  // whole archive if smaller, are enough to search.
  const std::uint64_t tail_size = std::min(archive_size, kEndRecordSize + kMaxCommentSize);
  const std::uint64_t tail_start = archive_size - tail_size;
  std::vector<std::uint8_t> tail(tail_size);
  if (!read_at(tail_start, tail)) return std::nullopt;

  // Testing before the decrement lets the unsigned index reach 0 without wrapping. A 22-byte
  // archive is tested once, at 0.
  for (std::size_t at = tail_size - kEndRecordSize + 1; at-- > 0;) {
    if (!has_signature(tail, at, 5, 6)) continue;
    const std::uint64_t on_disk = read_le(tail, at + 8, 2);
    const std::uint64_t total = read_le(tail, at + 10, 2);
    const std::uint64_t directory_offset = read_le(tail, at + 16, 4);
    // The larger of the two counts is used, so a low value in one can't hide a high one in the
    // other.
    if (total != 0xFFFF && on_disk != 0xFFFF && directory_offset != 0xFFFFFFFF) return std::max(total, on_disk);

    // zip64: the locator sits just before the end record and points at the zip64 end record.
    const std::uint64_t end_record_at = tail_start + at;
    if (end_record_at < kZip64LocatorSize) return std::max(total, on_disk);
    std::uint8_t locator[kZip64LocatorSize];
    if (!read_at(end_record_at - kZip64LocatorSize, locator) || !has_signature(locator, 0, 6, 7)) {
      return std::max(total, on_disk);
    }
    const std::uint64_t zip64_at = read_le(locator, 8, 8);
    std::uint8_t record[kZip64EndRecordSize];
    // The range is checked first because the offset comes from the archive and can be any 64-bit
    // number. If the zip64 record can't be used, the 16-bit counts stand.
    if (zip64_at > archive_size || !read_at(zip64_at, record) || !has_signature(record, 0, 6, 6)) {
      return std::max(total, on_disk);
    }
    return std::max(read_le(record, 24, 8), read_le(record, 32, 8));
  }
  return std::nullopt;
}

}  // namespace lumvik
