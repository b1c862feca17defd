#pragma once
// Little-endian fields of a venue file read at an offset, never past its end: the small
// reads every section reader of the send shares.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "soundswitch/format/guid.h"

namespace lumvik {

using VenueBytes = std::span<const std::uint8_t>;

// The venue file's fixed header, which no edit may touch.
inline constexpr std::size_t kVenueHeaderSize = 16;

inline bool fits(VenueBytes file, std::size_t at, std::size_t count) {
  return at <= file.size() && count <= file.size() - at;
}

inline std::optional<std::uint32_t> u32_at(VenueBytes file, std::size_t at) {
  if (!fits(file, at, 4)) return std::nullopt;
  return static_cast<std::uint32_t>(file[at]) | (static_cast<std::uint32_t>(file[at + 1]) << 8) |
         (static_cast<std::uint32_t>(file[at + 2]) << 16) | (static_cast<std::uint32_t>(file[at + 3]) << 24);
}

inline bool u32_is(VenueBytes file, std::size_t at, std::uint32_t value) {
  const auto v = u32_at(file, at);
  return v && *v == value;
}

inline std::optional<double> f64_at(VenueBytes file, std::size_t at) {
  if (!fits(file, at, 8)) return std::nullopt;
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | file[at + static_cast<std::size_t>(i)];
  return std::bit_cast<double>(bits);
}

inline std::optional<Guid> guid_at(VenueBytes file, std::size_t at) {
  if (!fits(file, at, 16)) return std::nullopt;
  Guid id;
  std::memcpy(id.bytes.data(), file.data() + at, 16);
  return id;
}

}  // namespace lumvik
